#pragma once

#include "AdminTicketMessageModel.h"
#include "core/models/AdminTicketDetails.h"
#include "shared/widgets/PlatformServices.h"
#include "shared/widgets/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

class AdminApi;

// One support ticket: the conversation, the staff's reply field and closing. The busy flag covers a
// reply or a close and the reload after it, so only one of them runs at a time.
class AdminTicketDetailsState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ adminApiHandle WRITE setAdminApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)
    Q_PROPERTY(qint64 ticketId READ ticketId WRITE setTicketId NOTIFY dependenciesChanged)
    Q_PROPERTY(QString title READ title NOTIFY dependenciesChanged)
    Q_PROPERTY(QString replyText READ replyText WRITE setReplyText NOTIFY replyTextChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(PageLook look READ look NOTIFY changed)
    Q_PROPERTY(QString subjectText READ subjectText NOTIFY changed)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
    Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY changed)
    Q_PROPERTY(bool badgePositive READ badgePositive NOTIFY changed)
    Q_PROPERTY(bool closed READ isClosed NOTIFY changed)
    Q_PROPERTY(bool canClose READ canClose NOTIFY changed)
    Q_PROPERTY(QString closedNote READ closedNote NOTIFY changed)
    Q_PROPERTY(zorvan::AdminTicketMessageModel* messages READ messages CONSTANT)
public:
    enum class PageLook { Progress, Error, Conversation };
    Q_ENUM(PageLook)

    explicit AdminTicketDetailsState(QObject* parent = nullptr);
    ~AdminTicketDetailsState() override;

    ServiceHandle* adminApiHandle() const { return m_adminApiHandle; }
    void setAdminApiHandle(ServiceHandle* handle);
    void setAdminApi(AdminApi* api) { m_api = api; }
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);
    qint64 ticketId() const { return m_ticketId; }
    void setTicketId(qint64 id);
    QString title() const { return QStringLiteral("Тикет #") + QString::number(m_ticketId); }
    QString replyText() const { return m_replyText; }
    void setReplyText(const QString& text);

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    PageLook look() const;
    const std::optional<AdminTicketDetails>& details() const { return m_details; }
    QString subjectText() const;
    QString headerSubtitle() const;
    QString badgeLabel() const;
    bool badgePositive() const;
    bool isClosed() const;
    // The close button: a loaded ticket that is not closed.
    bool canClose() const { return m_details && !isClosed(); }
    QString closedNote() const;
    AdminTicketMessageModel* messages() const { return m_messages; }

    Q_INVOKABLE void load() { _load(); }
    QCoro::Task<> _load();
    Q_INVOKABLE void reply() { _reply(); }
    QCoro::Task<> _reply();
    Q_INVOKABLE void close() { _close(); }
    QCoro::Task<> _close();

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void replyTextChanged();
    void changed();

private:
    void _showMessage(const QString& text);
    void _setBusy(bool busy);

    QPointer<ServiceHandle> m_adminApiHandle;
    AdminApi* m_api = nullptr;
    QPointer<PlatformServices> m_platform;
    qint64 m_ticketId = 0;
    QString m_replyText;
    std::optional<AdminTicketDetails> m_details;
    AdminTicketMessageModel* m_messages;
    bool m_loading = true;
    bool m_busy = false;
    QString m_errorText;
    bool m_started = false;
};

} // namespace zorvan
