#pragma once

#include "AdminEntryListModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The devices and then the payments of the client details page as the rows of one list, so that a
// client with hundreds of either makes rows only for what is in view. A section without entries has
// one row that says so.
class AdminClientEntriesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
public:
    // The entry's own roles are those of AdminEntryListModel: [icon], [title], [subtitle], [badgeLabel],
    // [badgePositive].
    enum Role {
        SectionRole = AdminEntryListModel::BadgePositiveRole + 1, // [section] "devices" or "payments"
        EmptyRole, // [empty] the row that says the section has no entries
        FirstRole, // [first] the first row of its section's card
        LastRole,  // [last] the last row of its section's card
    };
    Q_ENUM(Role)

    AdminClientEntriesModel(AdminEntryListModel* devices, AdminEntryListModel* payments,
                            QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    int _deviceRows() const;

    QPointer<AdminEntryListModel> m_devices;
    QPointer<AdminEntryListModel> m_payments;
};

} // namespace zorvan
