#pragma once

#include "AdminEntryListModel.h"
#include "AdminPageState.h"
#include "core/models/AdminAuditEntry.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The service's log of what administrators did in the panel, in the service's order.
class AdminAuditScreenState : public AdminPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ListLook look READ look NOTIFY changed)
    Q_PROPERTY(zorvan::AdminEntryListModel* entries READ entries CONSTANT)
public:
    enum class ListLook { Progress, Error, Empty, List };
    Q_ENUM(ListLook)

    explicit AdminAuditScreenState(QObject* parent = nullptr);
    ~AdminAuditScreenState() override;

    ListLook look() const;
    AdminEntryListModel* entries() const { return m_entries; }

    // Label and icon of an action code, compared exactly; another code is shown as itself with the
    // history icon.
    static QString _actionLabel(const QString& action);
    static QString _actionIcon(const QString& action);
    // "admin · клиент #42 · details · time"
    static QString _subtitle(const AdminAuditEntry& entry);
    static AdminEntryListModel::Entry auditEntry(const AdminAuditEntry& entry);

    QCoro::Task<> _load() override;

private:
    AdminEntryListModel* m_entries;
};

} // namespace zorvan
