/*
 * Presents one ticket to QML. ticketId and the API are inputs announced by dependenciesChanged,
 * the properties derived from the loaded details are announced by changed, and the message model
 * carries the conversation. reply and close start their coroutines and drop the returned tasks,
 * since QML cannot await them.
 */
#pragma once

#include "AdminTicketMessageModel.h"
#include "core/models/AdminTicketDetails.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

// One support ticket: the conversation, the staff's reply field and closing. The busy flag covers a
// reply or a close and the reload after it, so only one of them runs at a time.
class AdminTicketDetailsState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(qint64 ticketId READ ticketId WRITE setTicketId NOTIFY dependenciesChanged)
    Q_PROPERTY(QString title READ title NOTIFY dependenciesChanged)
    Q_PROPERTY(QString replyText READ replyText WRITE setReplyText NOTIFY replyTextChanged)

    Q_PROPERTY(QString subjectText READ subjectText NOTIFY changed)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
    Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY changed)
    Q_PROPERTY(bool badgePositive READ badgePositive NOTIFY changed)
    Q_PROPERTY(bool closed READ isClosed NOTIFY changed)
    Q_PROPERTY(bool canClose READ canClose NOTIFY changed)
    Q_PROPERTY(QString closedNote READ closedNote NOTIFY changed)
    Q_PROPERTY(zorvan::AdminTicketMessageModel* messages READ messages CONSTANT)
public:
    explicit AdminTicketDetailsState(QObject* parent = nullptr);
    ~AdminTicketDetailsState() override;

    qint64 ticketId() const { return m_ticketId; }
    void setTicketId(qint64 id);
    // Built from the id alone, so it shows before loading: id 42 gives "Тикет #42".
    QString title() const { return QStringLiteral("Тикет #") + QString::number(m_ticketId); }
    QString replyText() const { return m_replyText; }
    void setReplyText(const QString& text);

    // Empty until a load succeeds; _hasContent and every derived getter test it.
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

    QCoro::Task<> _load() override;
    Q_INVOKABLE void reply() { _reply(); }
    QCoro::Task<> _reply();
    Q_INVOKABLE void close() { _close(); }
    QCoro::Task<> _close();

signals:
    // Emitted only by setReplyText when the text actually changes, including when a sent reply
    // clears it.
    void replyTextChanged();

protected:
    bool _hasContent() const override { return m_details.has_value(); }

private:
    // Stays 0 until the page sets it; _load requests whatever id is here when it starts.
    qint64 m_ticketId = 0;
    QString m_replyText;
    std::optional<AdminTicketDetails> m_details;
    // Owned through QObject parenting and refilled by each successful load.
    AdminTicketMessageModel* m_messages;
};

} // namespace zorvan
