#pragma once

#include "SupportMessageListModel.h"
#include "SupportTicketListModel.h"
#include "core/models/SupportTicketDetails.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/bridges/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

class SupportApi;

// The support page's state: the tickets, the open conversation, the two text fields, the busy flag
// and the error text. Created and owned by SupportScreen; it loads once the page is built.
class SupportScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* supportApi READ supportApiHandle WRITE setSupportApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)

    Q_PROPERTY(zorvan::SupportTicketListModel* tickets READ tickets CONSTANT)
    Q_PROPERTY(zorvan::SupportMessageListModel* messages READ messages CONSTANT)
    Q_PROPERTY(bool hasTickets READ hasTickets NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(bool detailsLoaded READ detailsLoaded NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool showListProgress READ showListProgress NOTIFY changed)
    Q_PROPERTY(bool showDetailsProgress READ showDetailsProgress NOTIFY changed)
    Q_PROPERTY(QString messageLabel READ messageLabel NOTIFY changed)
    Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY changed)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY inputsChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY inputsChanged)
    Q_PROPERTY(int subjectLimit READ subjectLimit CONSTANT)
    Q_PROPERTY(int messageLimit READ messageLimit CONSTANT)
    Q_PROPERTY(QString subjectCounter READ subjectCounter NOTIFY inputsChanged)
    Q_PROPERTY(QString messageCounter READ messageCounter NOTIFY inputsChanged)
public:
    static constexpr int maxSubjectLength = 200;
    static constexpr int maxMessageLength = 4000;

    explicit SupportScreenState(QObject* parent = nullptr);
    ~SupportScreenState() override;

    ServiceHandle* supportApiHandle() const { return m_supportApiHandle; }
    void setSupportApiHandle(ServiceHandle* handle);
    void setSupportApi(SupportApi* api);
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);

    SupportTicketListModel* tickets() { return &m_tickets; }
    SupportMessageListModel* messages() { return &m_messages; }
    bool hasTickets() const { return m_ticketsLoaded; }
    bool hasSelection() const { return m_selected.has_value(); }
    std::optional<qint64> selectedTicketId() const { return m_selected; }
    bool detailsLoaded() const { return m_details.has_value(); }
    bool sending() const { return m_sending; }
    QString errorText() const { return m_errorText; }
    bool showListProgress() const { return !m_ticketsLoaded && m_errorText.isEmpty(); }
    bool showDetailsProgress() const { return m_selected && !m_details && m_errorText.isEmpty(); }
    QString messageLabel() const;
    QString sendLabel() const;
    QString subject() const { return m_subject; }
    void setSubject(const QString& text);
    QString message() const { return m_message; }
    void setMessage(const QString& text);
    int subjectLimit() const { return maxSubjectLength; }
    int messageLimit() const { return maxMessageLength; }
    QString subjectCounter() const;
    QString messageCounter() const;

    Q_INVOKABLE void load() { _load(); }
    QCoro::Task<> _load();
    void selectTicket(qint64 ticketId);
    // The ticket of a card, by its row: a 64-bit id would lose digits as a QML number.
    Q_INVOKABLE void selectTicketAt(int row);
    Q_INVOKABLE void newTicket();
    Q_INVOKABLE void send() { _send(); }
    QCoro::Task<> _send();

    void classBegin() override {}
    void componentComplete() override { load(); }

signals:
    void dependenciesChanged();
    void changed();
    void inputsChanged();

private:
    QPointer<ServiceHandle> m_supportApiHandle;
    SupportApi* m_supportApi = nullptr;
    QPointer<PlatformServices> m_platform;
    SupportTicketListModel m_tickets;
    SupportMessageListModel m_messages;
    bool m_ticketsLoaded = false;
    std::optional<qint64> m_selected;
    std::optional<SupportTicketDetails> m_details;
    bool m_sending = false;
    QString m_errorText;
    QString m_subject;
    QString m_message;
};

} // namespace zorvan
