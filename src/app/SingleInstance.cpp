#include "SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <QWindow>

#include <utility>

namespace zorvan {

namespace {
Q_LOGGING_CATEGORY(lcInstance, "zorvan.instance", QtInfoMsg)

// D-Bus's usual reply time-out: a running instance still starting on a loaded machine answers late,
// and a second window is worse than the wait.
constexpr int activateTimeoutMs = 25000;
const char* const interfaceName = "org.freedesktop.Application";

// What a launcher hands the second start for focus-stealing prevention, passed on to the first.
QVariantMap platformData() {
    static const std::pair<const char*, const char*> keys[] = {
        {"XDG_ACTIVATION_TOKEN", "activation-token"},
        {"DESKTOP_STARTUP_ID", "desktop-startup-id"},
    };
    QVariantMap data;
    for (const auto& [variable, key] : keys)
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty())
            data.insert(QString::fromLatin1(key), value);
    return data;
}
} // namespace

SingleInstance::SingleInstance(const QString& appId, QObject* parent)
    : QObject(parent), m_appId(appId), m_bus(QString()) {}

SingleInstance::~SingleInstance() {
    if (m_owner) {
        m_bus.unregisterObject(objectPath(m_appId));
        m_bus.unregisterService(m_appId);
    }
}

QString SingleInstance::objectPath(const QString& appId) {
    return QLatin1Char('/') + QString(appId).replace(QLatin1Char('.'), QLatin1Char('/'));
}

SingleInstance::Role SingleInstance::start(QDBusConnection bus) {
    m_bus = bus;
    if (!m_bus.isConnected() || !m_bus.interface()) {
        qCDebug(lcInstance).noquote() << "no session bus: running on its own";
        return Role::Alone;
    }
    // The object first, so that a start that finds the name can call it at once.
    const QString path = objectPath(m_appId);
    if (!m_bus.registerObject(path, this, QDBusConnection::ExportScriptableSlots)) {
        qCDebug(lcInstance).noquote()
            << "cannot register" << path << "on the session bus: running on its own";
        return Role::Alone;
    }
    const auto claimed = m_bus.interface()->registerService(
        m_appId, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (claimed.isValid() && claimed.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owner = true;
        qCDebug(lcInstance).noquote() << "owns" << m_appId;
        return Role::First;
    }
    m_bus.unregisterObject(path);

    QDBusMessage call = QDBusMessage::createMethodCall(m_appId, path, QString::fromLatin1(interfaceName),
                                                       QStringLiteral("Activate"));
    call << platformData();
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, activateTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        qCDebug(lcInstance).noquote() << "asked the running instance to come forward";
        return Role::Second;
    }
    qWarning("zorvan: the running instance did not answer (%s); starting another one",
             qPrintable(reply.errorMessage()));
    return Role::Alone;
}

void SingleInstance::Activate(const QVariantMap& platformData) {
    qCDebug(lcInstance).noquote() << "activated by another start";
    // Wayland compositors let a window take the focus only with the launcher's token.
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    emit activated();
}

void SingleInstance::bringForward(QWindow* window) {
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->show();
    window->raise();
    window->requestActivate();
}

} // namespace zorvan
