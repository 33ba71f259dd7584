#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

class QWindow;

namespace zorvan {

// One running program per desktop session. The first start owns the application id as a name on the
// session bus and serves `org.freedesktop.Application.Activate` there; a later start calls it and
// ends. Without a session bus every start runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    enum class Role {
        First,  // owns the name: serves activations
        Second, // another instance owns it and was asked to come forward
        Alone,  // no session bus, or the running instance did not answer
    };

    explicit SingleInstance(const QString& appId, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the id on `bus`, or asks its owner to activate.
    Role start(QDBusConnection bus = QDBusConnection::sessionBus());

    // "/com/zorvan/Desktop" for "com.zorvan.Desktop".
    static QString objectPath(const QString& appId);
    // Shows the window, restored when minimised, raised and given the focus.
    static void bringForward(QWindow* window);

public slots:
    // org.freedesktop.Application. The platform data may carry an activation token.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

signals:
    void activated();

private:
    QString m_appId;
    QDBusConnection m_bus;
    bool m_owner = false;
};

} // namespace zorvan
