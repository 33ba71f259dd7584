/*
 * Tests rules that ConnectionController derives from its state without any network traffic. These
 * are the connectivity label for a set of network kinds, a server's title, which server is current
 * for a mode and a stored choice, the values before any access data arrives, and which VLESS URL
 * is picked. Each test builds a full object graph in OfflineStack and pushes access data, mode and
 * choice straight into the controller through ConnectionControllerProbe. Each row states its
 * expected result as plain text.
 */
#include "ConnectionControllerProbe.h"
#include "FakeConnectivityMonitor.h"

#include "core/api/AccessApi.h"
#include "core/api/ApiClient.h"
#include "core/api/AuthApi.h"
#include "core/api/ProfileApi.h"
#include "core/session/SessionController.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "core/storage/MemorySecretStore.h"
#include "core/storage/TokenStorage.h"
#include "features/access/application/ConnectionController.h"
#include "features/split_tunnel/application/SplitTunnelController.h"

#include <QTest>

using namespace zorvan;

namespace {

// Builds an access server holding only the fields a row needs. Every optional text stays nullopt
// unless it is passed in.
AccessServerInfo server(QString code, bool enabled, std::optional<QString> displayName = std::nullopt,
                        std::optional<QString> name = std::nullopt,
                        std::optional<QString> countryCode = std::nullopt,
                        std::optional<QString> domain = std::nullopt,
                        std::optional<QString> manualUrl = std::nullopt) {
    AccessServerInfo s;
    s.code = std::move(code);
    s.enabled = enabled;
    s.displayName = std::move(displayName);
    s.name = std::move(name);
    s.countryCode = std::move(countryCode);
    s.domain = std::move(domain);
    s.manualUrl = std::move(manualUrl);
    return s;
}

// Grants access with the given servers. All other AccessInfo fields keep their defaults.
AccessInfo accessWith(QList<AccessServerInfo> servers) {
    AccessInfo a;
    a.access = true;
    a.servers = std::move(servers);
    return a;
}

// A controller over an offline stack: no request is made by the derived values tested here.
struct OfflineStack {
    // Members are built in declaration order, and each takes references to members above it.
    // Moving one above a member it uses would hand it an object that is not yet constructed.
    MemorySecretStore secrets;
    TokenStorage tokens{secrets};
    ApiClient client{tokens, QUrl("http://127.0.0.1:9")};
    AuthApi auth{client, tokens};
    ProfileApi profile{client};
    SessionController session{tokens, profile, auth};
    MemoryPreferencesStore preferences;
    AccessApi accessApi{client, preferences};
    // The split tunnel controller and the connection controller reach the preferences through
    // lambdas that capture this. As a result they share the one store that AccessApi also uses.
    SplitTunnelController splitTunnel{[this]() -> PreferencesStore& { return preferences; }};
    // The controller takes ownership of a fake connectivity monitor through unique_ptr, so no real
    // network state is read.
    ConnectionController controller{accessApi, session, splitTunnel,
                                    [this]() -> PreferencesStore& { return preferences; },
                                    std::make_unique<test::FakeConnectivityMonitor>()};
};

} // namespace

class TestConnectionRules : public QObject {
    Q_OBJECT
private slots:
    void connectivityLabel_data() {
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<QString>("label");
        // The rows fix a priority. None anywhere gives the no-network label, even next to Wifi.
        // Wifi and Mobile each win over Ethernet, and Ethernet wins when it is alone. Vpn,
        // Bluetooth and Other fall to the generic other-network label.
        QTest::newRow("nothing known") << QList<ConnectionKind>{} << "не определена";
        QTest::newRow("wifi with no network")
            << QList<ConnectionKind>{ConnectionKind::Wifi, ConnectionKind::None} << "без сети";
        QTest::newRow("ethernet and wifi")
            << QList<ConnectionKind>{ConnectionKind::Ethernet, ConnectionKind::Wifi} << "wifi";
        QTest::newRow("mobile before ethernet")
            << QList<ConnectionKind>{ConnectionKind::Ethernet, ConnectionKind::Mobile} << "мобильная";
        QTest::newRow("ethernet") << QList<ConnectionKind>{ConnectionKind::Ethernet} << "ethernet";
        QTest::newRow("vpn") << QList<ConnectionKind>{ConnectionKind::Vpn} << "другая сеть";
        QTest::newRow("bluetooth and other")
            << QList<ConnectionKind>{ConnectionKind::Bluetooth, ConnectionKind::Other} << "другая сеть";
    }
    void connectivityLabel() {
        QFETCH(QList<ConnectionKind>, kinds);
        QTEST(ConnectionController::_connectivityLabel(kinds), "label");
    }

    void serverTitle_data() {
        QTest::addColumn<AccessServerInfo>("server");
        QTest::addColumn<QString>("title");
        // A display name with any non-space text is used as it stands, spaces included. A blank
        // one falls back to name, and when that is blank too, to the code upper-cased, so nl-1
        // gives NL-1.
        QTest::newRow("display name untrimmed") << server("nl", true, " Амстердам ", "NL") << " Амстердам ";
        QTest::newRow("blank display name, name") << server("nl", true, "  ", "Нидерланды") << "Нидерланды";
        QTest::newRow("both blank, code upper-cased") << server("nl-1", true, " ", "") << "NL-1";
        QTest::newRow("nothing but the code") << server("de", true) << "DE";
    }
    void serverTitle() {
        QFETCH(AccessServerInfo, server);
        QTEST(ConnectionController::_serverTitle(server), "title");
    }

    void currentServer_data() {
        QTest::addColumn<QList<AccessServerInfo>>("servers");
        QTest::addColumn<ConnectionMode>("mode");
        QTest::addColumn<QString>("selected"); // empty: nothing chosen
        QTest::addColumn<QString>("current");  // empty: no current location
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");

        // One disabled server with a display name, one enabled server with country and domain, and
        // one enabled server with only a domain.
        const QList<AccessServerInfo> three = {server("off", false, "Выключен"),
                                               server("nl", true, "Амстердам", {}, "NL", "nl.example"),
                                               server("de", true, {}, {}, {}, "a.example")};
        // Smart mode ignores the stored choice of de and picks nl, the first enabled entry here.
        // The subtitle joins the country code and the domain with a bullet.
        QTest::newRow("smart ignores the choice") << three << ConnectionMode::Smart << "de"
                                                  << "nl"
                                                  << "Амстердам"
                                                  << "NL • nl.example";
        // Manual mode takes the chosen enabled server. de has neither a display name nor a name,
        // so its title is the upper-cased code, and the subtitle puts a generic location word in
        // place of the missing country.
        QTest::newRow("manual takes the choice") << three << ConnectionMode::Manual << "de"
                                                 << "de"
                                                 << "DE"
                                                 << "Локация • a.example";
        // With no choice, manual mode falls back to the same server that smart mode picks.
        QTest::newRow("manual without a choice") << three << ConnectionMode::Manual << ""
                                                 << "nl"
                                                 << "Амстердам"
                                                 << "NL • nl.example";
        // A choice pointing at a disabled server is treated like no choice at all.
        QTest::newRow("manual, choice disabled") << three << ConnectionMode::Manual << "off"
                                                 << "nl"
                                                 << "Амстердам"
                                                 << "NL • nl.example";
        // With no enabled server there is no current one, and the title and subtitle become
        // prompts to pick a location.
        QTest::newRow("all disabled")
            << QList<AccessServerInfo>{server("off", false)} << ConnectionMode::Manual << "off"
            << ""
            << "Локация не выбрана"
            << "Откройте список локаций и выберите подходящий маршрут.";
        // A country code and domain that are only spaces are both dropped. Only the generic word
        // is left, with no bullet.
        QTest::newRow("blank country and domain")
            << QList<AccessServerInfo>{server("fi", true, {}, {}, " ", " ")} << ConnectionMode::Smart << ""
            << "fi"
            << "FI"
            << "Локация";
    }
    void currentServer() {
        QFETCH(QList<AccessServerInfo>, servers);
        QFETCH(ConnectionMode, mode);
        QFETCH(QString, selected);
        QFETCH(QString, current);
        OfflineStack stack;
        ConnectionController& c = stack.controller;
        ConnectionControllerProbe::setAccess(c, accessWith(servers));
        ConnectionControllerProbe::setMode(c, mode);
        ConnectionControllerProbe::setSelectedServerCode(
            c, selected.isEmpty() ? std::nullopt : std::optional<QString>(selected));
        // The code of the current server, or an empty string when there is none, is compared with
        // the expected column.
        QCOMPARE(c.currentServer() ? c.currentServer()->code : QString(), current);
        QCOMPARE(c.hasCurrentServer(), !current.isEmpty());
        QTEST(c.currentLocationTitle(), "title");
        QTEST(c.currentLocationSubtitle(), "subtitle");
        // allServers() keeps disabled servers too, while availableServers() must hold only enabled
        // ones.
        QCOMPARE(c.allServers().size(), servers.size());
        for (const AccessServerInfo& s : c.availableServers())
            QVERIFY(s.enabled);
    }

    // These are the controller's values before any access data arrives. No URL can be picked, so
    // selectedVlessUrl returns nullopt.
    void noAccess() {
        OfflineStack stack;
        ConnectionController& c = stack.controller;
        QVERIFY(c.allServers().isEmpty());
        QVERIFY(!c.currentServer());
        QCOMPARE(c.currentLocationTitle(), "Локация не выбрана");
        QCOMPARE(c.status(), ConnectionStatus::Idle);
        QCOMPARE(c.statusLabel(), "Ожидание");
        QCOMPARE(c.networkLabel(), "не определена");
        QCOMPARE(c.connectionPort(), 10807);
        QVERIFY(!c.isBusy());
        QVERIFY(!ConnectionControllerProbe::selectedVlessUrl(c));
    }

    void selectedVlessUrl_data() {
        QTest::addColumn<QString>("serverUrl");
        QTest::addColumn<QString>("manualUrl");
        QTest::addColumn<QStringList>("manualUrls");
        QTest::addColumn<QString>("expected");
        // The current server's own URL is taken before the access-level manualUrl and the
        // manualUrls list.
        QTest::newRow("current location first")
            << "vless://server"
            << "vless://main" << QStringList{"vless://x"} << "vless://server";
        // When the server has no URL, manualUrl is used, trimmed at both ends.
        QTest::newRow("leading spaces trimmed") << ""
                                                << "   vless://main  " << QStringList{} << "vless://main";
        QTest::newRow("capital scheme is not used")
            << "VLESS://server"
            << "Vless://main" << QStringList{"http://a", "  vless://third"} << "vless://third";
        QTest::newRow("none") << "trojan://x"
                              << "" << QStringList{"VLESS://a"} << "";
    }
    void selectedVlessUrl() {
        QFETCH(QString, serverUrl);
        QFETCH(QString, manualUrl);
        QFETCH(QStringList, manualUrls);
        QFETCH(QString, expected);
        OfflineStack stack;
        // The single enabled server carries serverUrl as its manualUrl, so it is the first
        // candidate whenever that text is usable.
        AccessInfo a = accessWith({server("nl", true, {}, {}, {}, {}, serverUrl)});
        a.manualUrl = manualUrl;
        a.manualUrls = manualUrls;
        ConnectionControllerProbe::setAccess(stack.controller, a);
        QCOMPARE(ConnectionControllerProbe::selectedVlessUrl(stack.controller).value_or(QString()), expected);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestConnectionRules)
#include "tst_connection_rules.moc"
