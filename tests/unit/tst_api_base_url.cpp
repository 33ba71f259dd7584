/*
 * Unit tests for ApiBaseUrl. They check that validate turns a text into a bare origin URL or
 * rejects it with an error, that resolve picks between a command-line option, an environment value
 * and a build default, and that fromProcess reads the real environment. Each *_data slot fills
 * named columns, and the slot of the same name fetches them once per row. In the validate and
 * precedence tables, an empty expected string marks a row that must fail.
 */
#include "core/api/ApiBaseUrl.h"

#include <QTest>

using namespace zorvan;

class TestApiBaseUrl : public QObject {
    Q_OBJECT
private slots:
    void validate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: rejected

        // Accepted rows show the normalisation: a lone trailing slash is dropped, scheme and host
        // are lower-cased, surrounding whitespace including a newline is trimmed, and an explicit
        // port is kept.
        QTest::newRow("https origin") << "https://api.zorvan.example"
                                      << "https://api.zorvan.example";
        QTest::newRow("trailing slash tolerated") << "https://api.zorvan.example/"
                                                  << "https://api.zorvan.example";
        QTest::newRow("port kept") << "https://api.zorvan.example:8443"
                                   << "https://api.zorvan.example:8443";
        QTest::newRow("upper-case scheme and host") << "HTTPS://API.Zorvan.Example"
                                                    << "https://api.zorvan.example";
        QTest::newRow("blanks around") << "  https://api.zorvan.example \n"
                                       << "https://api.zorvan.example";
        // Plain http is accepted only for loopback hosts: any 127.x.x.x address, localhost in any
        // letter case, and [::1], which keeps its brackets in the output.
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080"
                                           << "http://127.0.0.1:8080";
        QTest::newRow("http on 127.1.2.3") << "http://127.1.2.3/"
                                           << "http://127.1.2.3";
        QTest::newRow("http on localhost") << "http://localhost:5000"
                                           << "http://localhost:5000";
        QTest::newRow("http on LOCALHOST") << "http://LOCALHOST"
                                           << "http://localhost";
        QTest::newRow("http on ::1") << "http://[::1]:8000"
                                     << "http://[::1]:8000";

        QTest::newRow("http on a public host") << "http://api.zorvan.example"
                                               << "";
        QTest::newRow("http on a private address") << "http://10.0.0.1"
                                                   << "";
        QTest::newRow("http just outside 127/8") << "http://128.0.0.1"
                                                 << "";
        QTest::newRow("http on localhost look-alike") << "http://localhost.evil.example"
                                                      << "";
        QTest::newRow("http on 127.0.0.1 look-alike") << "http://127.0.0.1.evil.example"
                                                      << "";
        QTest::newRow("http on ::2") << "http://[::2]"
                                     << "";
        // Anything beyond an origin fails, so a path such as "/v1" is rejected while a bare "/" is
        // accepted above.
        QTest::newRow("path") << "https://api.zorvan.example/v1"
                              << "";
        QTest::newRow("query") << "https://api.zorvan.example/?a=1"
                               << "";
        QTest::newRow("fragment") << "https://api.zorvan.example#x"
                                  << "";
        QTest::newRow("credentials") << "https://user:pw@api.zorvan.example"
                                     << "";
        QTest::newRow("other scheme") << "ftp://api.zorvan.example"
                                      << "";
        QTest::newRow("no scheme") << "api.zorvan.example"
                                   << "";
        QTest::newRow("no host") << "https://"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("garbage") << "https://exa mple.com"
                                 << "";
    }
    void validate() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Result carries url, error and isValid(); the same type comes back from resolve and
        // fromProcess.
        const ApiBaseUrl::Result result = ApiBaseUrl::validate(text);
        // A rejected row must report invalid, leave url empty and name the API base URL in its
        // error. QVERIFY2 prints that error text when a check fails.
        if (expected.isEmpty()) {
            QVERIFY(!result.isValid());
            QVERIFY(result.url.isEmpty());
            QVERIFY2(result.error.contains(QLatin1String("API base URL")), qPrintable(result.error));
        } else {
            QVERIFY2(result.isValid(), qPrintable(result.error));
            // Comparing url.toString() shows that the stored QUrl itself is normalised, not only
            // its display form.
            QCOMPARE(result.url.toString(), expected);
        }
    }

    // The message for non-loopback http both quotes the refused text and names the loopback rule,
    // so the user can see why it failed.
    void plainHttpErrorExplainsTheRule() {
        const auto result = ApiBaseUrl::validate(QStringLiteral("http://api.zorvan.example"));
        QVERIFY(result.error.contains(QLatin1String("http://api.zorvan.example")));
        QVERIFY(result.error.contains(QLatin1String("loopback")));
    }

    void precedence_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QVariant>("environment"); // invalid: unset
        QTest::addColumn<QString>("expected");     // empty: error
        const QString build = QStringLiteral("https://build.example");
        const QStringList bare{QStringLiteral("zorvan")};

        // Expected order of precedence: option over environment over build default.
        QTest::newRow("build default") << bare << QVariant() << "https://build.example";
        QTest::newRow("environment over default")
            << bare << QVariant("https://env.example") << "https://env.example";
        // An environment value that is the empty string counts as unset and falls back to the
        // build default rather than failing validation.
        QTest::newRow("empty environment is unset") << bare << QVariant("") << "https://build.example";
        QTest::newRow("option over environment")
            << QStringList{"zorvan", "--api-base-url", "http://127.0.0.1:8000"}
            << QVariant("https://env.example") << "http://127.0.0.1:8000";
        // The "=" form is accepted as well as a separate value, and it goes through the same
        // validation, so its trailing slash is dropped.
        QTest::newRow("option with =") << QStringList{"zorvan", "--api-base-url=https://arg.example/"}
                                       << QVariant() << "https://arg.example";
        // When the option repeats, the later one wins whatever form each uses.
        QTest::newRow("last option wins") << QStringList{"zorvan", "--api-base-url=https://a.example",
                                                         "--api-base-url", "https://b.example"}
                                          << QVariant() << "https://b.example";
        QTest::newRow("other arguments ignored")
            << QStringList{"zorvan", "-platform", "offscreen", "--api-base-url", "https://arg.example"}
            << QVariant() << "https://arg.example";
        // The first list element is the program name and is never parsed as an option.
        QTest::newRow("program name is not an option")
            << QStringList{"--api-base-url"} << QVariant() << "https://build.example";
        // An option with no value after it is an error, not a fallback to the default.
        QTest::newRow("option without a value")
            << QStringList{"zorvan", "--api-base-url"} << QVariant() << "";
        // A given but invalid source does not fall through to a lower one; the same holds for an
        // invalid environment value over the build default.
        QTest::newRow("invalid option is not replaced by the environment")
            << QStringList{"zorvan", "--api-base-url=http://api.zorvan.example"}
            << QVariant("https://env.example") << "";
        QTest::newRow("invalid environment") << bare << QVariant("https://env.example/api") << "";
    }
    void precedence() {
        QFETCH(QStringList, arguments);
        QFETCH(QVariant, environment);
        QFETCH(QString, expected);
        // An invalid QVariant becomes nullopt, meaning unset. QVariant("") becomes a present empty
        // string, which is what the empty-environment row needs.
        const std::optional<QString> env =
            environment.isValid() ? std::optional<QString>(environment.toString()) : std::nullopt;
        const auto result = ApiBaseUrl::resolve(arguments, env, QStringLiteral("https://build.example"));
        if (expected.isEmpty()) {
            QVERIFY(!result.isValid());
            QVERIFY(!result.error.isEmpty());
        } else {
            QVERIFY2(result.isValid(), qPrintable(result.error));
            QCOMPARE(result.url.toString(), expected);
        }
    }

    void processEnvironmentIsRead() {
        // This sets the real process environment variable named by
        // ApiBaseUrl::environmentVariable, which fromProcess reads.
        qputenv(ApiBaseUrl::environmentVariable, "https://from-env.example");
        QCOMPARE(ApiBaseUrl::fromProcess({QStringLiteral("zorvan")}).url.toString(),
                 QStringLiteral("https://from-env.example"));
        // Unsetting it makes the second call fall back to the build default. It also keeps the
        // variable from leaking into later slots.
        qunsetenv(ApiBaseUrl::environmentVariable);
        const auto fallback = ApiBaseUrl::fromProcess({QStringLiteral("zorvan")});
        QVERIFY2(fallback.isValid(), qPrintable(fallback.error)); // the build default must itself be valid
    }
};

#include "TestMain.h"
// The .moc include after this is needed because the Q_OBJECT class is declared in this .cpp file.
ZORVAN_TEST_GUILESS_MAIN(TestApiBaseUrl)
#include "tst_api_base_url.moc"
