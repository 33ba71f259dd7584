/*
 * Presents two entry models, devices then payments, as one flat list. Each section occupies at
 * least one row, so an empty or missing source yields a single placeholder row. Row numbers are
 * mapped back into the owning source, which answers the shared entry roles. Only the section,
 * placeholder and first/last roles are answered here. Either source's reset is relayed as a reset
 * of this model, and no other change signals are relayed.
 */
#include "AdminClientEntriesModel.h"

#include <algorithm>

namespace zorvan {

AdminClientEntriesModel::AdminClientEntriesModel(AdminEntryListModel* devices, AdminEntryListModel* payments,
                                                 QObject* parent)
    : QAbstractListModel(parent), m_devices(devices), m_payments(payments) {
    // The sections change only as a whole, when the page loads.
    for (AdminEntryListModel* source : {devices, payments}) {
        // Each source's reset is bracketed by a reset here, so reloading both sources gives two
        // resets in a row.
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    }
}

int AdminClientEntriesModel::_deviceRows() const {
    // A null source, as a cleared QPointer, counts as 0 entries, and the minimum of 1 keeps the
    // placeholder row.
    return std::max(1, m_devices ? m_devices->count() : 0);
}

int AdminClientEntriesModel::rowCount(const QModelIndex& parent) const {
    // For example, 0 devices and 3 payments give 1 + 3 = 4 rows.
    return parent.isValid() ? 0 : _deviceRows() + std::max(1, m_payments ? m_payments->count() : 0);
}

QVariant AdminClientEntriesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const bool devices = index.row() < _deviceRows();
    const AdminEntryListModel* source = devices ? m_devices : m_payments;
    // With 2 devices, row 3 falls in payments at payment row 1.
    const int row = devices ? index.row() : index.row() - _deviceRows();
    const int count = source ? source->count() : 0;
    const bool empty = count == 0;
    switch (role) {
    case SectionRole:
        return devices ? QStringLiteral("devices") : QStringLiteral("payments");
    case EmptyRole:
        return empty;
    case FirstRole:
        return row == 0;
    case LastRole:
        // An empty section has count 0 treated as 1, so its single placeholder row is both first
        // and last.
        return row == std::max(1, count) - 1;
    default:
        break;
    }
    // A missing source also counts as empty, so source is never dereferenced when null.
    if (empty)
        return role == AdminEntryListModel::BadgePositiveRole ? QVariant(false) : QVariant(QString());
    return source->data(source->index(row), role);
}

QHash<int, QByteArray> AdminClientEntriesModel::roleNames() const {
    // Both sources share the entry roles, so the devices model's names serve for every row, and
    // without it only the four section roles remain.
    QHash<int, QByteArray> names = m_devices ? m_devices->roleNames() : QHash<int, QByteArray>();
    names.insert({{SectionRole, "section"}, {EmptyRole, "empty"}, {FirstRole, "first"}, {LastRole, "last"}});
    return names;
}

} // namespace zorvan
