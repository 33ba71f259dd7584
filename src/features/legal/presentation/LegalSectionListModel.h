#pragma once

#include "features/legal/application/LegalDocuments.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The sections of one legal document, in order.
class LegalSectionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by LegalDocumentState")
public:
    enum Role { TitleRole = Qt::UserRole + 1, BodyRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setSections(QList<LegalDocumentSection> sections);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<LegalDocumentSection> m_sections;
};

} // namespace zorvan
