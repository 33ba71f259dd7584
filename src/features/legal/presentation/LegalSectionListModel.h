/*
 * Holds one legal document's sections as list rows for QML. setSections replaces every row at once
 * through the record list model.
 */
#pragma once

#include "features/legal/application/LegalDocuments.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The sections of one legal document, in order.
class LegalSectionListModel : public RecordListModel<LegalDocumentSection> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by LegalDocumentState")
public:
    // Role numbers start one past Qt::UserRole: the title is UserRole + 1 and the body UserRole +
    // 2.
    enum Role { TitleRole = Qt::UserRole + 1, BodyRole };
    Q_ENUM(Role)

    explicit LegalSectionListModel(QObject* parent = nullptr);

    void setSections(QList<LegalDocumentSection> sections) { setRows(std::move(sections)); }
};

} // namespace zorvan
