#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace zorvan {

class AppLifecycle;
class Clipboard;
class ConnectivityMonitor;
class DialogHost;
class MessageHost;
class PreferencesStore;
class SecretStore;
class UrlOpener;

// The desktop facilities a screen's state may use (bottom messages, dialogs, URL opener, clipboard,
// stores, lifecycle, connectivity). The program fills one process-wide bundle at start; QML hands it
// to each state object as `platform`, and tests build their own with fakes.
class PlatformServices : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppPlatform)
    QML_SINGLETON
public:
    // No default argument on purpose: a default-constructible QML singleton would be built again by
    // the QML engine (Qt 6.4 prefers the constructor over create()), and pages would get an empty bundle.
    explicit PlatformServices(QObject* parent);

    static PlatformServices* instance();
    static PlatformServices* create(QQmlEngine*, QJSEngine*);

    MessageHost* messages() const { return m_messages; }
    DialogHost* dialogs() const { return m_dialogs; }
    UrlOpener* urlOpener() const { return m_urlOpener; }
    Clipboard* clipboard() const { return m_clipboard; }
    SecretStore* secretStore() const { return m_secretStore; }
    PreferencesStore* preferences() const { return m_preferences; }
    AppLifecycle* lifecycle() const { return m_lifecycle; }
    ConnectivityMonitor* connectivity() const { return m_connectivity; }

    void setMessages(MessageHost* host) { m_messages = host; }
    void setDialogs(DialogHost* host) { m_dialogs = host; }
    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }
    void setClipboard(Clipboard* clipboard) { m_clipboard = clipboard; }
    void setSecretStore(SecretStore* store) { m_secretStore = store; }
    void setPreferences(PreferencesStore* store) { m_preferences = store; }
    void setLifecycle(AppLifecycle* lifecycle) { m_lifecycle = lifecycle; }
    void setConnectivity(ConnectivityMonitor* monitor) { m_connectivity = monitor; }

private:
    MessageHost* m_messages = nullptr;
    DialogHost* m_dialogs = nullptr;
    UrlOpener* m_urlOpener = nullptr;
    Clipboard* m_clipboard = nullptr;
    SecretStore* m_secretStore = nullptr;
    PreferencesStore* m_preferences = nullptr;
    AppLifecycle* m_lifecycle = nullptr;
    ConnectivityMonitor* m_connectivity = nullptr;
};

} // namespace zorvan
