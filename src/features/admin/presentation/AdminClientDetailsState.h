#pragma once

#include "AdminClientEntriesModel.h"
#include "AdminEntryListModel.h"
#include "core/models/AdminClientDetails.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/bridges/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zorvan {

class AdminApi;

// One administered client: the loaded details with every text the page shows, and the three actions
// (grant days, device limit, switch access off). Actions use the id from the route.
class AdminClientDetailsState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ adminApiHandle WRITE setAdminApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)
    Q_PROPERTY(qint64 clientId READ clientId WRITE setClientId NOTIFY dependenciesChanged)
    Q_PROPERTY(QString title READ title NOTIFY dependenciesChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(PageLook look READ look NOTIFY changed)

    Q_PROPERTY(QString accountBadgeLabel READ accountBadgeLabel NOTIFY changed)
    Q_PROPERTY(bool accountBadgePositive READ isActive NOTIFY changed)
    Q_PROPERTY(QString paidBadgeLabel READ paidBadgeLabel NOTIFY changed)
    Q_PROPERTY(bool paidBadgePositive READ isPaid NOTIFY changed)
    Q_PROPERTY(QString nameText READ nameText NOTIFY changed)
    Q_PROPERTY(QString emailText READ emailText NOTIFY changed)
    Q_PROPERTY(QString telegramText READ telegramText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString createdText READ createdText NOTIFY changed)
    Q_PROPERTY(QString planText READ planText NOTIFY changed)
    Q_PROPERTY(QString paidUntilText READ paidUntilText NOTIFY changed)
    Q_PROPERTY(QString daysLeftText READ daysLeftText NOTIFY changed)
    Q_PROPERTY(QString maxDevicesText READ maxDevicesText NOTIFY changed)
    Q_PROPERTY(bool actionsEnabled READ actionsEnabled NOTIFY changed)
    Q_PROPERTY(bool deactivateEnabled READ deactivateEnabled NOTIFY changed)
    Q_PROPERTY(zorvan::AdminEntryListModel* devices READ devices CONSTANT)
    Q_PROPERTY(zorvan::AdminEntryListModel* payments READ payments CONSTANT)
    Q_PROPERTY(zorvan::AdminClientEntriesModel* entries READ entries CONSTANT)
    Q_PROPERTY(bool showNotes READ showNotes NOTIFY changed)
    Q_PROPERTY(QString notesText READ notesText NOTIFY changed)
public:
    enum class PageLook { Progress, Error, Content };
    Q_ENUM(PageLook)

    explicit AdminClientDetailsState(QObject* parent = nullptr);
    ~AdminClientDetailsState() override;

    ServiceHandle* adminApiHandle() const { return m_adminApiHandle; }
    void setAdminApiHandle(ServiceHandle* handle);
    void setAdminApi(AdminApi* api) { m_api = api; }
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);
    qint64 clientId() const { return m_clientId; }
    void setClientId(qint64 id);
    QString title() const { return QStringLiteral("Клиент #") + QString::number(m_clientId); }

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    PageLook look() const;
    const std::optional<AdminClientDetails>& details() const { return m_details; }

    bool isActive() const { return m_details && m_details->client.isActive; }
    bool isPaid() const { return m_details && m_details->client.isPaid; }
    QString accountBadgeLabel() const;
    QString paidBadgeLabel() const;
    QString nameText() const;
    QString emailText() const;
    QString telegramText() const;
    QString statusText() const;
    QString createdText() const;
    QString planText() const;
    QString paidUntilText() const;
    QString daysLeftText() const;
    QString maxDevicesText() const;
    bool actionsEnabled() const { return !m_busy; }
    bool deactivateEnabled() const { return !m_busy && isActive(); }
    AdminEntryListModel* devices() const { return m_devices; }
    AdminEntryListModel* payments() const { return m_payments; }
    // The devices, then the payments, as the rows of one list.
    AdminClientEntriesModel* entries() const { return m_entries; }
    bool showNotes() const { return !notesText().isEmpty(); }
    QString notesText() const;

    static AdminEntryListModel::Entry deviceEntry(const AdminDeviceRow& device);
    static AdminEntryListModel::Entry paymentEntry(const AdminClientPayment& payment);
    // The dialog's text read as a whole decimal number (blanks around and a sign allowed), else none.
    static std::optional<qint64> _readNumber(const QString& text);

    Q_INVOKABLE void load() { _load(); }
    QCoro::Task<> _load();
    Q_INVOKABLE void grantDays() { _grantDays(); }
    Q_INVOKABLE void setMaxDevices() { _setMaxDevices(); }
    Q_INVOKABLE void deactivate() { _deactivate(); }
    QCoro::Task<> _grantDays();
    QCoro::Task<> _setMaxDevices();
    QCoro::Task<> _deactivate();

    // The frame of every action: busy while it and the reload after it run; a failure is one message.
    QCoro::Task<> _runAction(std::function<QCoro::Task<>()> action);
    QCoro::Task<std::optional<qint64>> _askNumber(QString title, QString label, QString confirm,
                                                  std::optional<qint64> initial);

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void changed();

private:
    void _showMessage(const QString& text);
    void _setBusy(bool busy);

    QPointer<ServiceHandle> m_adminApiHandle;
    AdminApi* m_api = nullptr;
    QPointer<PlatformServices> m_platform;
    qint64 m_clientId = 0;
    std::optional<AdminClientDetails> m_details;
    AdminEntryListModel* m_devices;
    AdminEntryListModel* m_payments;
    AdminClientEntriesModel* m_entries;
    bool m_loading = true;
    bool m_busy = false;
    QString m_errorText;
    bool m_started = false;
};

} // namespace zorvan
