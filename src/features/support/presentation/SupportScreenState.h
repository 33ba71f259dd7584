#pragma once

#include "SupportMessageListModel.h"
#include "SupportTicketListModel.h"
#include "core/models/SupportTicketDetails.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zorvan {

class SupportApi;

// The support page's state: the tickets, the open conversation and the two text fields; sending is
// its one action. The error text (of a load or of a send) stays shown until a load succeeds. Created
// and owned by SupportScreen; it loads once the page is built.
class SupportScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* supportApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)

    Q_PROPERTY(zorvan::SupportTicketListModel* tickets READ tickets CONSTANT)
    Q_PROPERTY(zorvan::SupportMessageListModel* messages READ messages CONSTANT)
    Q_PROPERTY(bool hasTickets READ hasTickets NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(bool detailsLoaded READ detailsLoaded NOTIFY changed)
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

    SupportTicketListModel* tickets() { return &m_tickets; }
    SupportMessageListModel* messages() { return &m_messages; }
    bool hasTickets() const { return m_ticketsLoaded; }
    bool hasSelection() const { return m_selected.has_value(); }
    std::optional<qint64> selectedTicketId() const { return m_selected; }
    bool detailsLoaded() const { return m_details.has_value(); }
    bool showDetailsProgress() const { return m_selected && !m_details && !hasError(); }
    // The refresh button is disabled while a message is being sent.
    bool refreshEnabled() const override { return !busy(); }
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

    QCoro::Task<> _load() override;
    void selectTicket(qint64 ticketId);
    // The ticket of a card, by its row: a 64-bit id would lose digits as a QML number.
    Q_INVOKABLE void selectTicketAt(int row);
    Q_INVOKABLE void newTicket();
    Q_INVOKABLE void send() { _send(); }
    QCoro::Task<> _send();

signals:
    void inputsChanged();

protected:
    bool _hasContent() const override { return m_ticketsLoaded; }

private:
    SupportTicketListModel m_tickets;
    SupportMessageListModel m_messages;
    bool m_ticketsLoaded = false;
    std::optional<qint64> m_selected;
    std::optional<SupportTicketDetails> m_details;
    QString m_subject;
    QString m_message;
};

} // namespace zorvan
