#pragma once

#include "core/models/AdminBroadcastResult.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

// One Telegram message to all clients or to the active ones: the text (at most 4000 characters), the
// audience, the confirmation and the result of the last sending. A failure keeps the text. The page
// is busy while a sending runs.
class AdminBroadcastScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY messageChanged)
    Q_PROPERTY(QString audience READ audience WRITE setAudience NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
public:
    static constexpr int maxLength = 4000;
    static constexpr int minLength = 3;

    explicit AdminBroadcastScreenState(QObject* parent = nullptr);
    ~AdminBroadcastScreenState() override;

    QString message() const { return m_message; }
    // An edit that would make the text longer than 4000 characters is refused whole.
    void setMessage(const QString& text);
    QString counterText() const;
    QString audience() const { return m_audience; }
    // "all" or "active"; anything else is ignored.
    void setAudience(const QString& audience);
    bool hasResult() const { return m_result.has_value(); }
    const std::optional<AdminBroadcastResult>& result() const { return m_result; }
    QString resultText() const;

    static QString _confirmationText(const QString& audience);

    Q_INVOKABLE void send() { _send(); }
    QCoro::Task<> _send();

signals:
    void messageChanged();

private:
    QString m_message;
    QString m_audience = QStringLiteral("all");
    std::optional<AdminBroadcastResult> m_result;
};

} // namespace zorvan
