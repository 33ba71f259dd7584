/*
 * Tests the readers that turn JSON into access records: AccessServerInfo::fromJson for one server
 * and AccessInfo::fromJson for the whole answer, whose "vpn" object holds the links, device data,
 * lists and servers. The checks cover values read as given, defaults for absent or null keys, the
 * ParseError thrown for wrongly typed values, and the server code and display name derived from
 * the manual link. Each slot ending in _data fills a table of rows, and the slot of the same name
 * without the suffix runs once per row, reading the row's columns with QFETCH or QTEST.
 */
#include "core/api/ApiError.h"
#include "core/models/AccessInfo.h"
#include "core/models/AccessServerInfo.h"

#include <QTest>

using namespace zorvan;

namespace {
// Text goes through toStdString, which gives UTF-8, so the Cyrillic values in the rows reach the
// JSON parser intact.
Json parse(const QString& text) {
    return Json::parse(text.toStdString());
}
// Expected value for an empty optional, so a comparison can tell an absent value from one that is
// present but empty.
const QString kNothing = QStringLiteral("<nothing>");
// Maps an empty optional to the sentinel and returns a present value unchanged, including an empty
// string.
QString orNothing(const std::optional<QString>& v) {
    return v.value_or(kNothing);
}
} // namespace

class TestAccessRecords : public QObject {
    Q_OBJECT
private slots:
    void serverDerivations_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("displayName");

        // With no code and no link, every part of the derived code falls back: empty host, port 0
        // and transport tcp.
        QTest::newRow("neither code nor link") << R"({})"
                                               << ":0:tcp" << kNothing;
        // An empty link string derives the same code as no link at all.
        QTest::newRow("empty link is an empty uri") << R"({"manual_url": ""})"
                                                    << ":0:tcp" << kNothing;
        // A port that is not a number makes the link unusable: the expected code holds none of its
        // host, and display_name "Keep" survives because the fragment is not read.
        QTest::newRow("invalid link is no uri")
            << R"({"manual_url": "vless://u@nl1.example:port?type=ws#X", "display_name": "Keep"})"
            << "node:0:tcp"
            << "Keep";
        QTest::newRow("host port and transport") << R"({"manual_url": "vless://nl1.example:443?type=ws#X"})"
                                                 << "nl1.example:443:ws"
                                                 << "X";
        // Without a port, only a scheme with a known default gives one; here the port is 0.
        QTest::newRow("no port, no default for the scheme")
            << R"({"manual_url": "vless://host.example?type=grpc"})"
            << "host.example:0:grpc" << kNothing;
        // The host is lower-cased, user info before "@" is dropped, and a missing type query item
        // means tcp; the security item plays no part.
        QTest::newRow("host lower-cased, tcp by default")
            << R"({"manual_url": "vless://uuid@NL2.Example.COM:8443?security=reality"})"
            << "nl2.example.com:8443:tcp" << kNothing;
        // The https scheme defaults to port 443 and http to 80, and a path is ignored.
        QTest::newRow("https default port") << R"({"manual_url": "https://a.example/path"})"
                                            << "a.example:443:tcp" << kNothing;
        QTest::newRow("http default port") << R"({"manual_url": "http://a.example?type=h2"})"
                                           << "a.example:80:h2" << kNothing;
        // An explicit code is taken whole, and the link is not used for it.
        QTest::newRow("explicit code wins")
            << R"({"code": "de", "manual_url": "vless://x.example:1?type=ws"})"
            << "de" << kNothing;
        // A present code is kept even when it is empty, so presence decides, not content.
        QTest::newRow("empty explicit code kept") << R"({"code": "", "manual_url": "vless://x.example:1"})"
                                                  << "" << kNothing;
        // A null code counts as absent, so the code is derived from the link.
        QTest::newRow("null code is derived") << R"({"code": null, "manual_url": "vless://x.example:1"})"
                                              << "x.example:1:tcp" << kNothing;
        // The fragment is percent-decoded, so %20 becomes a space, and it replaces a display_name
        // that is also given.
        QTest::newRow("fragment percent-decoded")
            << R"({"display_name": "Амстердам", "manual_url": "vless://a@h.example:443?type=tcp#Amsterdam%20NL"})"
            << "h.example:443:tcp"
            << "Amsterdam NL";
        // Raw non-ASCII text in the fragment is kept as written.
        QTest::newRow("fragment with raw unicode")
            << R"({"manual_url": "vless://a@h.example:443#Нидерланды 1"})"
            << "h.example:443:tcp"
            << "Нидерланды 1";
        // An empty fragment after "#" does not replace display_name.
        QTest::newRow("empty fragment keeps display name")
            << R"({"display_name": "Germany", "manual_url": "vless://a@h.example:443#"})"
            << "h.example:443:tcp"
            << "Germany";
        // Without a link, the display name comes only from display_name.
        QTest::newRow("display name without link") << R"({"code": "fi", "display_name": "Финляндия"})"
                                                   << "fi"
                                                   << "Финляндия";
    }
    void serverDerivations() {
        QFETCH(QString, json);
        const AccessServerInfo s = AccessServerInfo::fromJson(parse(json));
        QTEST(s.code, "code");
        QTEST(orNothing(s.displayName), "displayName");
    }

    // Plain string fields are copied as given. enabled is true only for the JSON value true: the
    // string "true" and a missing key both read as false.
    void serverFields() {
        const auto s = AccessServerInfo::fromJson(Json{{"code", "nl-1"},
                                                       {"name", "NL"},
                                                       {"country_code", "NL"},
                                                       {"domain", "nl.example"},
                                                       {"manual_url", "vless://a@nl.example:443"},
                                                       {"enabled", true}});
        QCOMPARE(orNothing(s.name), "NL");
        QCOMPARE(orNothing(s.countryCode), "NL");
        QCOMPARE(orNothing(s.domain), "nl.example");
        QCOMPARE(orNothing(s.manualUrl), "vless://a@nl.example:443");
        QVERIFY(s.enabled);
        QVERIFY(!AccessServerInfo::fromJson(parse(R"({"enabled": "true"})")).enabled);
        QVERIFY(!AccessServerInfo::fromJson(parse(R"({})")).enabled);
    }

    // Each string field given a value of another JSON type must throw ParseError rather than be
    // skipped. This differs from enabled, which falls back to false silently.
    void serverRejects_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("code number") << R"({"code": 1})";
        QTest::newRow("name list") << R"({"name": []})";
        QTest::newRow("display name number") << R"({"display_name": 1})";
        QTest::newRow("country code bool") << R"({"country_code": true})";
        QTest::newRow("domain object") << R"({"domain": {}})";
        QTest::newRow("manual url number") << R"({"manual_url": 5})";
    }
    void serverRejects() {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(ParseError, AccessServerInfo::fromJson(parse(json)));
    }

    // The top-level keys hold the flags and expires_at, and every link, device value, list and
    // server is read from the nested "vpn" object.
    void accessFull() {
        const Json vpn{
            {"type", "vless"},
            {"subscription_url", "https://sub.example/s"},
            {"happ_import_url", "happ://add/x"},
            {"happ_connect_url", "https://c.example/happ"},
            {"hiddify_import_url", "hiddify://import/x"},
            {"hiddify_connect_url", "https://c.example/hiddify"},
            {"device_id", 12.0},
            {"device_name", "Ноутбук"},
            {"manual_url", "vless://m@a.example:443"},
            {"manual_urls", {"vless://a", "vless://b"}},
            {"supports", {"android", "linux"}},
            {"servers", Json::array({Json{{"code", "nl"}, {"enabled", true}}, Json{{"code", "de"}}})}};
        const auto a = AccessInfo::fromJson(Json{{"access", true},
                                                 {"subscription_active", true},
                                                 {"expires_at", "2026-04-01T10:00:00Z"},
                                                 {"vpn", vpn}});
        QVERIFY(a.access);
        QVERIFY(a.subscriptionActive);
        QCOMPARE(orNothing(a.expiresAt), "2026-04-01T10:00:00Z");
        QCOMPARE(orNothing(a.type), "vless");
        QCOMPARE(orNothing(a.subscriptionUrl), "https://sub.example/s");
        QCOMPARE(orNothing(a.happImportUrl), "happ://add/x");
        QCOMPARE(orNothing(a.happConnectUrl), "https://c.example/happ");
        QCOMPARE(orNothing(a.hiddifyImportUrl), "hiddify://import/x");
        QCOMPARE(orNothing(a.hiddifyConnectUrl), "https://c.example/hiddify");
        // device_id given as the double 12.0 is read as the integer 12.
        QCOMPARE(a.deviceId, std::optional<qint64>(12));
        QCOMPARE(orNothing(a.manualUrl), "vless://m@a.example:443");
        QCOMPARE(a.manualUrls, QStringList({"vless://a", "vless://b"}));
        QCOMPARE(a.supports, QStringList({"android", "linux"}));
        // Servers keep their JSON order, and the second one, with no enabled key, reads as
        // disabled.
        QCOMPARE(a.servers.size(), 2);
        QCOMPARE(a.servers[0].code, "nl");
        QVERIFY(a.servers[0].enabled);
        QCOMPARE(a.servers[1].code, "de");
        QVERIFY(!a.servers[1].enabled);
    }

    // An empty object and explicit nulls for access, vpn and expires_at must give the same
    // all-empty record.
    void accessDefaults() {
        for (const char* text : {R"({})", R"({"access": null, "vpn": null, "expires_at": null})"}) {
            const auto a = AccessInfo::fromJson(parse(text));
            QVERIFY(!a.access);
            QVERIFY(!a.subscriptionActive);
            QVERIFY(!a.expiresAt);
            QVERIFY(!a.type && !a.subscriptionUrl && !a.happImportUrl && !a.hiddifyImportUrl && !a.manualUrl);
            QVERIFY(!a.deviceId);
            QVERIFY(a.manualUrls.isEmpty() && a.supports.isEmpty() && a.servers.isEmpty());
            // With neither source link present, there is no preferred link.
            QVERIFY(!a.preferredHappUrl());
        }
        // A flag is only the JSON value true.
        const auto a = AccessInfo::fromJson(parse(R"({"access": "true", "subscription_active": 1})"));
        QVERIFY(!a.access);
        QVERIFY(!a.subscriptionActive);
    }

    // In manual_urls, elements that are blank after trimming are dropped, other scalars are turned
    // into text, kept strings are not trimmed, and a null list reads as empty.
    void manualUrlElements_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("blank dropped, number kept as text")
            << R"(["  ", "vless://a", 5])" << QStringList{"vless://a", "5"};
        // Inside the raw string, the two characters \t form a JSON escape, so the parser sees a
        // real tab, which counts as blank and is dropped.
        QTest::newRow("kept elements are not trimmed")
            << R"([" vless://a ", "", "\t"])" << QStringList{" vless://a "};
        QTest::newRow("other kinds as text") << R"([true, 1.5])" << QStringList{"true", "1.5"};
        QTest::newRow("null list is empty") << R"(null)" << QStringList{};
    }
    // The row's list text is put into the vpn.manual_urls slot of a wrapper object before parsing.
    void manualUrlElements() {
        QFETCH(QString, list);
        const auto a =
            AccessInfo::fromJson(parse(QStringLiteral(R"({"vpn": {"manual_urls": %1}})").arg(list)));
        QTEST(a.manualUrls, "kept");
    }

    // Unlike manual_urls, supports keeps every element: empty strings stay, spaces are not
    // trimmed, and the number 3 becomes "3".
    void supportsKeepEveryElement() {
        const auto a = AccessInfo::fromJson(parse(R"({"vpn": {"supports": ["", " linux", 3]}})"));
        QCOMPARE(a.supports, QStringList({"", " linux", "3"}));
    }

    // Elements of servers that are not objects are skipped without an error, and serversList()
    // sees the same single server.
    void serversSkipNonObjects() {
        const auto a = AccessInfo::fromJson(parse(R"({"vpn": {"servers": [1, {"code": "de"}, "x"]}})"));
        QCOMPARE(a.servers.size(), 1);
        QCOMPARE(a.servers[0].code, "de");
        QVERIFY(!a.servers[0].enabled);
        QCOMPARE(a.serversList().size(), 1);
    }

    // Each row must throw ParseError: a non-object at the top or in vpn, or a field of the wrong
    // JSON type.
    void accessRejects_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("not an object") << R"([])";
        QTest::newRow("vpn not an object") << R"({"vpn": []})";
        QTest::newRow("vpn text") << R"({"vpn": "x"})";
        QTest::newRow("expires_at number") << R"({"expires_at": 5})";
        QTest::newRow("type number") << R"({"vpn": {"type": 1}})";
        QTest::newRow("subscription_url bool") << R"({"vpn": {"subscription_url": true}})";
        QTest::newRow("happ_import_url number") << R"({"vpn": {"happ_import_url": 1}})";
        // A numeric string is not accepted for device_id, although the double 12.0 is.
        QTest::newRow("device_id text") << R"({"vpn": {"device_id": "12"}})";
        QTest::newRow("device_name number") << R"({"vpn": {"device_name": 7}})";
        QTest::newRow("manual_url list") << R"({"vpn": {"manual_url": ["vless://a"]}})";
        QTest::newRow("manual_urls object") << R"({"vpn": {"manual_urls": {"a": "vless://a"}}})";
        QTest::newRow("manual_urls text") << R"({"vpn": {"manual_urls": "vless://a"}})";
        QTest::newRow("supports text") << R"({"vpn": {"supports": "linux"}})";
        QTest::newRow("servers object") << R"({"vpn": {"servers": {}}})";
        // A server object with a badly typed field fails the whole answer, unlike a non-object
        // element, which is skipped.
        QTest::newRow("bad server inside") << R"({"vpn": {"servers": [{"code": 1}]}})";
    }
    void accessRejects() {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(ParseError, AccessInfo::fromJson(parse(json)));
    }

    // The preferred link is the trimmed import link when it is not blank, otherwise the trimmed
    // subscription link, otherwise none.
    void preferredHappUrl_data() {
        QTest::addColumn<QString>("vpn");
        QTest::addColumn<QString>("expected");
        QTest::newRow("import link, trimmed")
            << R"({"happ_import_url": " happ://x ", "subscription_url": "s"})"
            << "happ://x";
        // The \n in the raw string is a JSON escape for a newline, which trimming removes along
        // with the spaces.
        QTest::newRow("blank import falls to trimmed subscription")
            << R"({"happ_import_url": "  ", "subscription_url": "  https://sub.example/s \n"})"
            << "https://sub.example/s";
        QTest::newRow("both absent") << R"({})" << kNothing;
        QTest::newRow("both blank") << R"({"happ_import_url": "", "subscription_url": " "})" << kNothing;
        QTest::newRow("only subscription") << R"({"subscription_url": "https://s"})"
                                           << "https://s";
    }
    void preferredHappUrl() {
        QFETCH(QString, vpn);
        const auto a = AccessInfo::fromJson(parse(QStringLiteral(R"({"vpn": %1})").arg(vpn)));
        QTEST(orNothing(a.preferredHappUrl()), "expected");
    }

    // The import link's presence is kept even when it is an empty string. Only a missing key
    // reports none, whereas the preferred-link rule above treats blank values as absent.
    void hiddifyPresenceIsKept() {
        QVERIFY(AccessInfo::fromJson(parse(R"({"vpn": {"hiddify_import_url": ""}})")).hasHiddifyImportUrl());
        QVERIFY(!AccessInfo::fromJson(parse(R"({"vpn": {}})")).hasHiddifyImportUrl());
    }
};

#include "TestMain.h"
// The .moc include that follows is needed because this .cpp declares a Q_OBJECT class; without it,
// the private slots are not registered and QTest cannot find them.
ZORVAN_TEST_GUILESS_MAIN(TestAccessRecords)
#include "tst_access_records.moc"
