/*
 * Declares the QML state of a legal document screen. The kind picks one of three built-in
 * documents, and title, date line and kind all notify through documentChanged. The section model
 * is a member held by value, so its property stays constant while its rows are replaced on each
 * kind change.
 */
#pragma once

#include "LegalSectionListModel.h"
#include "shared/frame/PageState.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// What a legal document screen shows: one of the three built-in documents. Nothing is fetched.
class LegalDocumentState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY documentChanged)
    Q_PROPERTY(QString title READ title NOTIFY documentChanged)
    Q_PROPERTY(QString effectiveDateLine READ effectiveDateLine NOTIFY documentChanged)
    Q_PROPERTY(zorvan::LegalSectionListModel* sections READ sections CONSTANT)
    Q_PROPERTY(QString contactLine READ contactLine CONSTANT)
public:
    enum class Kind { PrivacyPolicy, RefundPolicy, UserAgreement };
    Q_ENUM(Kind)

    explicit LegalDocumentState(QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QString title() const { return m_document.title; }
    QString effectiveDateLine() const;
    LegalSectionListModel* sections() { return &m_sections; }
    static QString contactLine();

signals:
    void documentChanged();

protected:
    // Always true: the document is built in and present from construction.
    bool _hasContent() const override { return true; }

private:
    void _setDocument();

    Kind m_kind = Kind::PrivacyPolicy;
    LegalDocument m_document;
    LegalSectionListModel m_sections;
};

} // namespace zorvan
