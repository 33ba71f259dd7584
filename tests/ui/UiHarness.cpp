/*
 * Runs the whole program in one window for UI tests. The constructor starts the in-process demo
 * service and configures the process-wide services with in-memory stores and a recording URL
 * opener. start() loads Main.qml and finds the router view; the rest searches, clicks, types and
 * waits on that window. Calls go in order: construct, optionally seedSession(), then start()
 * before anything that touches the window.
 */
#include "UiHarness.h"

#include "AsyncTest.h"
#include "RequestsInFlight.h"

#include "RecordingUrlOpener.h"
#include "app/AppLook.h"
#include "app/AppServices.h"
#include "app/Router.h"
#include "app/RouterView.h"
#include "core/session/SessionController.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "core/storage/MemorySecretStore.h"

#include "ZorvanQmlPlugins.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QQmlApplicationEngine>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace zorvan::testing {

namespace {
// The stores the process-wide objects get; they live as long as the process.
MemorySecretStore* g_secrets = nullptr;
RecordingUrlOpener* g_opener = nullptr;

// Searches depth first; a hidden item ends the search of its whole branch, and each item is
// checked before its children.
QQuickItem* findVisible(QQuickItem* item, const QString& objectName) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    const auto children = item->childItems();
    // Later siblings are drawn on top: look there first.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem* found = findVisible(*it, objectName))
            return found;
    return nullptr;
}
} // namespace

UiHarness::UiHarness() : m_service(std::make_unique<demo::DemoService>()) {
    m_service->listen();
    AppLook::apply();
    AppServices::configure({
        .apiBaseUrl = m_service->baseUrl(),
        .secretStore =
            [] {
                // Ownership passes to the services; only a raw pointer stays in g_secrets, for
                // secrets() to hand back as the concrete type.
                auto store = std::make_unique<MemorySecretStore>();
                g_secrets = store.get();
                return std::unique_ptr<SecretStore>(std::move(store));
            },
        .preferences =
            [] { return std::unique_ptr<PreferencesStore>(std::make_unique<MemoryPreferencesStore>()); },
        .urlOpener =
            [] {
                auto opener = std::make_unique<RecordingUrlOpener>();
                g_opener = opener.get();
                return std::unique_ptr<UrlOpener>(std::move(opener));
            },
    });
}

UiHarness::~UiHarness() {
    // The window and its pages go first; the process-wide objects stay until the process ends.
    m_engine.reset();
    // Destroying the engine first takes the pages down; the wait then lets API requests already
    // sent finish while m_service, destroyed after this body, is still alive.
    test::waitForRequestsInFlight(AppServices::instance()->apiClient());
}

MemorySecretStore& UiHarness::secrets() {
    // The returned store is unused; the call makes sure the store factory, the only code that sets
    // g_secrets, has run before the pointer is dereferenced.
    AppServices::instance()->secretStore();
    return *g_secrets;
}

RecordingUrlOpener& UiHarness::urlOpener() {
    AppServices::instance()->urlOpener();
    return *g_opener;
}

void UiHarness::seedSession(qint64 clientId) {
    const demo::TokenPair pair = m_service->signIn(clientId);
    // The pair is stored as JSON, with the access token under "a" and the refresh token under "r".
    const QString json = QStringLiteral(R"({"a":"%1","r":"%2"})").arg(pair.accessToken, pair.refreshToken);
    secrets().setEntry(QStringLiteral("auth_tokens_v2"), json);
}

bool UiHarness::start(QSize size) {
    AppServices::instance()->platform();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/App/Main.qml")));
    // An empty root list means Main.qml failed to load; a root that is not a window also fails.
    if (m_engine->rootObjects().isEmpty())
        return false;
    m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
    if (!m_window)
        return false;
    m_view = m_window->findChild<RouterView*>(QStringLiteral("routerView"));
    resize(size);
    m_window->show();
    return m_view && QTest::qWaitForWindowExposed(m_window);
}

Router* UiHarness::router() const {
    return AppServices::instance()->router();
}

SessionController* UiHarness::session() const {
    return AppServices::instance()->sessionController();
}

QString UiHarness::shownPath() const {
    return m_view ? m_view->shownPath() : QString();
}

bool UiHarness::waitForPath(const QString& path, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    // Polls every 10 ms until the shown path matches and its page exists; with the default 10 s
    // timeout that is about a thousand polls.
    while (shownPath() != path || !m_view->currentPage()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

QQuickItem* UiHarness::find(const QString& objectName) const {
    return m_window ? findVisible(m_window->contentItem(), objectName) : nullptr;
}

QString UiHarness::textOf(const QString& objectName) const {
    QQuickItem* item = find(objectName);
    return item ? item->property("text").toString() : QString();
}

void UiHarness::click(QQuickItem* item) {
    if (!item)
        return;
    // Let the previous input finish its work first: a click sent straight after another one is
    // sometimes dropped before the scene has caught up.
    settle(std::chrono::milliseconds(30));
    clickCentre(item);
}

void UiHarness::clickCentre(QQuickItem* item) {
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window)
        return;
    // A timed-out wait still clicks: the assertion after the click says what went wrong.
    (void)QQuickTest::qWaitForPolish(window, 5000 * test::slowdown);
    (void)QTest::qWaitFor(
        [item] {
            for (QQuickItem* view = item->parentItem(); view; view = view->parentItem())
                if (view->inherits("QQuickFlickable") && view->property("moving").toBool())
                    return false;
            return true;
        },
        5000 * test::slowdown);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

bool UiHarness::pressAction(QQuickItem* item) {
    // Returns false without acting when the item has no accessible interface or no press action,
    // so tests can assert on the result.
    QAccessibleInterface* iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!iface || !iface->actionInterface())
        return false;
    if (!iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

void UiHarness::typeInto(QQuickItem* field, const QString& text) {
    if (!field)
        return;
    field->forceActiveFocus();
    // Ctrl+A and Backspace clear the field first. Each character is then sent as text with
    // Key_unknown, so characters that have no Qt key code are still typed.
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void UiHarness::key(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(m_window, Qt::Key(key), modifiers);
}

void UiHarness::resize(QSize size) {
    m_window->resize(size);
    settle(std::chrono::milliseconds(50));
}

void UiHarness::settle(std::chrono::milliseconds time) {
    if (m_window)
        m_window->update();
    QTest::qWait(int(time.count()));
}

} // namespace zorvan::testing
