#pragma once

#include "AdminEntryListModel.h"
#include "core/models/AdminAuditEntry.h"
#include "shared/widgets/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

class AdminApi;

// The service's log of what administrators did in the panel, in the service's order.
class AdminAuditScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ adminApiHandle WRITE setAdminApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(ListLook look READ look NOTIFY changed)
    Q_PROPERTY(zorvan::AdminEntryListModel* entries READ entries CONSTANT)
public:
    enum class ListLook { Progress, Error, Empty, List };
    Q_ENUM(ListLook)

    explicit AdminAuditScreenState(QObject* parent = nullptr);
    ~AdminAuditScreenState() override;

    ServiceHandle* adminApiHandle() const { return m_adminApiHandle; }
    void setAdminApiHandle(ServiceHandle* handle);
    void setAdminApi(AdminApi* api) { m_api = api; }

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    ListLook look() const;
    AdminEntryListModel* entries() const { return m_entries; }

    // Label and icon of an action code, compared exactly; another code is shown as itself with the
    // history icon.
    static QString _actionLabel(const QString& action);
    static QString _actionIcon(const QString& action);
    // "admin · клиент #42 · details · time"
    static QString _subtitle(const AdminAuditEntry& entry);
    static AdminEntryListModel::Entry auditEntry(const AdminAuditEntry& entry);

    Q_INVOKABLE void load() { _load(); }
    QCoro::Task<> _load();

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void changed();

private:
    QPointer<ServiceHandle> m_adminApiHandle;
    AdminApi* m_api = nullptr;
    AdminEntryListModel* m_entries;
    bool m_loading = true;
    QString m_errorText;
    bool m_started = false;
};

} // namespace zorvan
