// The launcher against the desktop's real URL handling: GIO looks the handlers up in a private
// XDG_DATA_HOME/XDG_CONFIG_HOME where the test registers small scripts for happ:// and http(s)://
// that record the link they receive.
#include "RecordingMessageHost.h"
#include "ScriptedDialogHost.h"

#include "core/api/ApiError.h"
#include "core/platform/DialogHost.h"
#include "core/platform/GioUrlOpener.h"
#include "core/platform/MessageHost.h"
#include "features/access/application/VpnAppLauncher.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace zorvan;

namespace {

// Passes every link on to the real opener and records it; can hold the answer back, or fail.
class GatedOpener : public QObject, public UrlOpener {
    Q_OBJECT
public:
    // canOpen is passed straight through and is neither recorded nor gated.
    QCoro::Task<bool> canOpen(QUrl url) override { return m_real.canOpen(url); }
    // Every call is recorded first, even one that then throws or waits, so asked counts attempts.
    // The StateError is thrown inside the coroutine and reaches whoever awaits it. A held call
    // waits for released before asking the real opener.
    QCoro::Task<bool> open(QUrl url) override {
        asked.append(url);
        if (failing)
            throw StateError(QStringLiteral("opener broke"));
        if (held)
            co_await qCoro(this, &GatedOpener::released);
        co_return co_await m_real.open(url);
    }
    // held is cleared before the signal, so a later open is not held too.
    void release() {
        held = false;
        emit released();
    }

    QList<QUrl> asked;
    bool held = false;
    bool failing = false;

signals:
    void released();

private:
    GioUrlOpener m_real;
};

// Waits for the task and gives its failure (QCoro::waitFor alone would wait forever on one).
std::exception_ptr finish(QCoro::Task<> task) {
    // The inner coroutine catches everything, so the task given to waitFor always finishes. A null
    // result means the task succeeded.
    std::exception_ptr failure;
    QCoro::waitFor([](QCoro::Task<> work, std::exception_ptr& out) -> QCoro::Task<> {
        try {
            co_await std::move(work);
        } catch (...) {
            out = std::current_exception();
        }
    }(std::move(task), failure));
    return failure;
}

// Fails the current test if the task threw.
void complete(QCoro::Task<> task) {
    QVERIFY(!finish(std::move(task)));
}

// Created in initTestCase and deleted in cleanupTestCase; every helper below needs it set.
QTemporaryDir* g_root = nullptr;

QString dataHome() {
    return g_root->filePath(QStringLiteral("data"));
}
QString configHome() {
    return g_root->filePath(QStringLiteral("config"));
}
QString recordFile(const QString& handler) {
    return g_root->filePath(handler + QStringLiteral(".log"));
}

// A desktop entry whose Exec appends the link it was given to <id>.log.
void writeHandler(const QString& id, const QStringList& schemes) {
    // The script appends its first argument to "<id>.log". The schemes become the MimeType list,
    // so {"http","https"} gives "x-scheme-handler/http;x-scheme-handler/https;".
    const QString script = g_root->filePath(id + QStringLiteral(".sh"));
    QFile s(script);
    QVERIFY(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
    s.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(recordFile(id)).toUtf8());
    s.close();
    s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QStringList mime;
    for (const QString& scheme : schemes)
        mime << QStringLiteral("x-scheme-handler/") + scheme;
    QFile entry(dataHome() + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %u\nMimeType=%3;\n"
                               "NoDisplay=true\n")
                    .arg(id, script, mime.join(QLatin1Char(';')))
                    .toUtf8());
}

// Rewrites the whole list each time: http and https always go to the browser recorder, and happ is
// mapped only when happ is true.
void writeDefaults(bool happ) {
    QString list = QStringLiteral("[Default Applications]\n"
                                  "x-scheme-handler/http=browser-recorder.desktop\n"
                                  "x-scheme-handler/https=browser-recorder.desktop\n");
    if (happ)
        list += QStringLiteral("x-scheme-handler/happ=happ-recorder.desktop\n");
    QFile file(configHome() + QStringLiteral("/mimeapps.list"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(list.toUtf8());
}

QStringList recorded(const QString& handler) {
    QFile file(recordFile(handler));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestVpnAppLauncher : public QObject {
    Q_OBJECT

private:
    // A plain QObject passed to the launcher as the screen; tests reset it to make the screen go
    // away mid-call.
    std::unique_ptr<QObject> m_screen;
    std::unique_ptr<testing::ScriptedDialogHost> m_dialogs;
    std::unique_ptr<testing::RecordingMessageHost> m_messages;
    std::unique_ptr<GatedOpener> m_opener;
    std::unique_ptr<VpnAppLauncher> m_launcher;

    // Installs or removes Happ and waits until GIO has seen the change.
    void setHappInstalled(bool installed) {
        const QString entry = dataHome() + QStringLiteral("/applications/happ-recorder.desktop");
        if (installed)
            writeHandler(QStringLiteral("happ-recorder"), {QStringLiteral("happ")});
        else
            QFile::remove(entry);
        writeDefaults(installed);
        // Polls for up to 10 s until GIO's lookup agrees with the files just written.
        QTRY_COMPARE_WITH_TIMEOUT(GioUrlOpener::hasHandlerFor(QStringLiteral("happ")), installed, 10000);
    }

private slots:
    // All variables are set before the first GIO lookup below. The system dirs point at an empty
    // directory. XDG_CURRENT_DESKTOP is unset so no desktop-specific defaults list is consulted.
    void initTestCase() {
        g_root = new QTemporaryDir;
        QVERIFY(g_root->isValid());
        QDir().mkpath(dataHome() + QStringLiteral("/applications"));
        QDir().mkpath(configHome());
        QDir().mkpath(g_root->filePath(QStringLiteral("system")));
        // Nothing from the machine's own application dirs may answer.
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
        qputenv("XDG_DATA_DIRS", g_root->filePath(QStringLiteral("system")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", g_root->filePath(QStringLiteral("system")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        writeHandler(QStringLiteral("browser-recorder"), {QStringLiteral("http"), QStringLiteral("https")});
        writeDefaults(false);
        QVERIFY(GioUrlOpener::hasHandlerFor(QStringLiteral("https")));
    }

    void cleanupTestCase() {
        delete g_root;
        g_root = nullptr;
    }

    // Each test gets empty log files and a new opener, dialogs, messages and launcher. The
    // launcher holds references to the three hosts.
    void init() {
        QFile::remove(recordFile(QStringLiteral("happ-recorder")));
        QFile::remove(recordFile(QStringLiteral("browser-recorder")));
        m_screen = std::make_unique<QObject>();
        m_dialogs = std::make_unique<testing::ScriptedDialogHost>();
        m_messages = std::make_unique<testing::RecordingMessageHost>();
        m_opener = std::make_unique<GatedOpener>();
        m_launcher = std::make_unique<VpnAppLauncher>(*m_opener, *m_dialogs, *m_messages);
    }

    // With Happ installed, one open call delivers the link unchanged, and no dialog or message
    // appears.
    void installedAppReceivesTheImportLink() {
        setHappInstalled(true);
        complete(m_launcher->openInHapp(m_screen.get(), QStringLiteral("https://connect.example/happ"),
                                        QStringLiteral("happ://crypt4/abcDEF")));
        QTRY_COMPARE(recorded(QStringLiteral("happ-recorder")),
                     QStringList{QStringLiteral("happ://crypt4/abcDEF")});
        QVERIFY(m_dialogs->questions().isEmpty());
        QVERIFY(m_messages->texts().isEmpty());
        QCOMPARE(m_opener->asked.size(), 1);
    }

    // The button column is the id the dialog answers with; nullopt means the dialog was dismissed
    // without a button.
    void missingAppOffersTheConnectionPage_data() {
        QTest::addColumn<std::optional<QString>>("button");
        QTest::addColumn<bool>("pageOpened");
        QTest::newRow("open page") << std::optional<QString>(QStringLiteral("open-page")) << true;
        QTest::newRow("cancel") << std::optional<QString>(QStringLiteral("cancel")) << false;
        QTest::newRow("dismissed") << std::optional<QString>() << false;
    }

    void missingAppOffersTheConnectionPage() {
        QFETCH(std::optional<QString>, button);
        QFETCH(bool, pageOpened);
        setHappInstalled(false);
        m_dialogs->answer(button);

        complete(m_launcher->openInHapp(m_screen.get(), QStringLiteral("  https://connect.example/happ?d=1 "),
                                        QStringLiteral("happ://crypt4/abc")));

        QCOMPARE(m_dialogs->questions().size(), 1);
        const DialogRequest& dialog = m_dialogs->questions().constFirst();
        QCOMPARE(dialog.title, QStringLiteral("Не удалось открыть Happ"));
        QCOMPARE(dialog.text, QStringLiteral("Возможно, Happ не установлен. Страница подключения предложит "
                                             "загрузку для вашего устройства и альтернативные приложения."));
        QCOMPARE(dialog.buttons.size(), 2);
        QCOMPARE(dialog.buttons[0].label, QStringLiteral("Отмена"));
        QCOMPARE(dialog.buttons[1].label, QStringLiteral("Открыть страницу"));
        QCOMPARE(dialog.buttons[1].role, DialogButton::Role::Normal);
        QCOMPARE(dialog.buttons[1].id, QStringLiteral("open-page"));
        QVERIFY(m_messages->texts().isEmpty());
        if (pageOpened) {
            QCOMPARE(m_opener->asked.size(), 2);
            QTRY_COMPARE(recorded(QStringLiteral("browser-recorder")),
                         QStringList{QStringLiteral("https://connect.example/happ?d=1")});
        } else {
            QCOMPARE(m_opener->asked.size(), 1);
        }
        QVERIFY(recorded(QStringLiteral("happ-recorder")).isEmpty());
    }

    // The connection page's scheme has no handler, so after "open-page" the launcher shows the
    // page-failure message.
    void connectionPageThatNoAppTakes() {
        setHappInstalled(false);
        m_dialogs->answer(QStringLiteral("open-page"));
        complete(m_launcher->openInVpnApp(m_screen.get(), QStringLiteral("Hiddify"),
                                          QStringLiteral("zorvan-nobody://connect"),
                                          QStringLiteral("hiddify://import/x")));
        QCOMPARE(m_dialogs->questions().constFirst().title, QStringLiteral("Не удалось открыть Hiddify"));
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Не удалось открыть страницу подключения")});
    }

    // A missing, blank or empty page all count as no page; the Hiddify row adds an empty import
    // link.
    void withoutConnectionPageOnlyTheMessage_data() {
        QTest::addColumn<QString>("app");
        QTest::addColumn<std::optional<QString>>("page");
        QTest::addColumn<QString>("importLink");
        QTest::newRow("absent") << QStringLiteral("Happ") << std::optional<QString>()
                                << QStringLiteral("happ://x");
        QTest::newRow("blank") << QStringLiteral("Happ") << std::optional<QString>(QStringLiteral("   "))
                               << QStringLiteral("happ://x");
        QTest::newRow("empty") << QStringLiteral("Happ") << std::optional<QString>(QString())
                               << QStringLiteral("happ://x");
        // An empty import link is an empty reference: nothing takes it, and it is no failure.
        QTest::newRow("hiddify, empty import link")
            << QStringLiteral("Hiddify") << std::optional<QString>() << QString();
    }

    // Without a page there is no dialog, only a failure message naming the app; the import link is
    // still tried once, even when it is empty.
    void withoutConnectionPageOnlyTheMessage() {
        QFETCH(QString, app);
        QFETCH(std::optional<QString>, page);
        QFETCH(QString, importLink);
        setHappInstalled(false);
        complete(m_launcher->openInVpnApp(m_screen.get(), app, page, importLink));
        QVERIFY(m_dialogs->questions().isEmpty());
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Не удалось открыть ") + app});
        QCOMPARE(m_opener->asked.size(), 1);
    }

    // A StateError thrown by the opener ends like an unopened link, with the failure message and
    // no error escaping the task.
    void failingOpenerCountsAsNotOpened() {
        m_opener->failing = true;
        complete(m_launcher->openInHapp(m_screen.get(), std::nullopt, QStringLiteral("happ://x")));
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Не удалось открыть Happ")});
    }

    // A malformed import link raises ParseError before the opener, the dialogs or the messages are
    // touched.
    void invalidImportLinkFailsBeforeAnything() {
        const std::exception_ptr failure = finish(m_launcher->openInHapp(
            m_screen.get(), QStringLiteral("https://connect.example"), QStringLiteral("http://[::1/broken")));
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const ParseError&) {
        } catch (...) {
            QFAIL("not a ParseError");
        }
        QVERIFY(m_opener->asked.isEmpty());
        QVERIFY(m_dialogs->questions().isEmpty());
        QVERIFY(m_messages->texts().isEmpty());
    }

    // The screen is destroyed while the opener is held. Although Happ is missing, the released
    // answer then leads to no dialog and no message.
    void leavingWhileTheOpenerAnswersShowsNothing() {
        setHappInstalled(false);
        m_opener->held = true;
        QPointer<QObject> screen = m_screen.get();
        auto task = m_launcher->openInHapp(screen, QStringLiteral("https://connect.example"),
                                           QStringLiteral("happ://x"));
        QCOMPARE(m_opener->asked.size(), 1);
        m_screen.reset();
        m_opener->release();
        complete(std::move(task));
        QVERIFY(m_dialogs->questions().isEmpty());
        QVERIFY(m_messages->texts().isEmpty());
    }

    // The screen goes while the dialog is open. Answering "open-page" afterwards opens nothing, so
    // the opener stays at one call.
    void leavingWhileTheDialogIsOpenOpensNothing() {
        setHappInstalled(false);
        auto task = m_launcher->openInHapp(m_screen.get(), QStringLiteral("https://connect.example"),
                                           QStringLiteral("happ://x"));
        QTRY_COMPARE(m_dialogs->questions().size(), 1);
        m_screen.reset();
        m_dialogs->answer(QStringLiteral("open-page"));
        complete(std::move(task));
        QCOMPARE(m_opener->asked.size(), 1);
        QVERIFY(m_messages->texts().isEmpty());
    }

    void launcherMayGoAwayWithItsScreen() {
        // The screen owns its launcher: both go while the opener is answering.
        setHappInstalled(false);
        // The opener is held so that both the screen and the launcher are destroyed before it
        // answers. The task must still complete without an error and show nothing.
        m_opener->held = true;
        auto task = m_launcher->openInHapp(m_screen.get(), std::nullopt, QStringLiteral("happ://x"));
        m_screen.reset();
        m_launcher.reset();
        m_opener->release();
        complete(std::move(task));
        QVERIFY(m_messages->texts().isEmpty());
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestVpnAppLauncher)
#include "tst_vpn_app_launcher.moc"
