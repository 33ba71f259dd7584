#pragma once

#include "core/platform/MessageHost.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The bottom message of the window: the state that BottomMessageView draws.
class QmlMessageHost : public QObject, public MessageHost {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the application")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
public:
    explicit QmlMessageHost(QObject* parent = nullptr);

    void showMessage(const QString& text, Action action = {}) override;
    void setDuration(std::chrono::milliseconds duration) { m_timer.setInterval(duration); }

    bool shown() const { return m_shown; }
    QString text() const { return m_text; }
    QString actionLabel() const { return m_action.label; }

    // Runs the action of the message on screen and hides it.
    Q_INVOKABLE void triggerAction();
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    QTimer m_timer;
    bool m_shown = false;
    QString m_text;
    Action m_action;
};

} // namespace zorvan
