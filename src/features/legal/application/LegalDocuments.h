#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>

namespace zorvan {

// One numbered section of a legal document; the body is a single paragraph.
struct LegalDocumentSection {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString body MEMBER body)
public:
    QString title;
    QString body;

    bool operator==(const LegalDocumentSection&) const = default;
};

// A legal document built into the application: nothing of it is fetched.
struct LegalDocument {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString effectiveDate MEMBER effectiveDate)
    // QML reads the sections as a list of LegalDocumentSection values.
    Q_PROPERTY(QVariantList sections READ sectionList)
public:
    QString title;
    QString effectiveDate;
    QList<LegalDocumentSection> sections;

    QVariantList sectionList() const;
    bool operator==(const LegalDocument&) const = default;
};

LegalDocument privacyPolicy();
LegalDocument refundPolicy();
LegalDocument userAgreement();

} // namespace zorvan
