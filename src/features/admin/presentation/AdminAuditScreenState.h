#pragma once

#include "AdminEntryListModel.h"
#include "core/models/AdminAuditEntry.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The service's log of what administrators did in the panel, in the service's order.
class AdminAuditScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::AdminEntryListModel* entries READ entries CONSTANT)
public:
    explicit AdminAuditScreenState(QObject* parent = nullptr);
    ~AdminAuditScreenState() override;

    AdminEntryListModel* entries() const { return m_entries; }

    // Label and icon of an action code, compared exactly; another code is shown as itself with the
    // history icon.
    static QString _actionLabel(const QString& action);
    static QString _actionIcon(const QString& action);
    // "admin · клиент #42 · details · time"
    static QString _subtitle(const AdminAuditEntry& entry);
    static AdminEntryListModel::Entry auditEntry(const AdminAuditEntry& entry);

    QCoro::Task<> _load() override;

protected:
    bool _hasContent() const override { return m_entries->count() > 0; }

private:
    AdminEntryListModel* m_entries;
};

} // namespace zorvan
