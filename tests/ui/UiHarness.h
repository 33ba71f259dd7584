#pragma once

#include "DemoService.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>

#include <chrono>
#include <memory>

class QQmlApplicationEngine;

namespace zorvan {
class MemorySecretStore;
class Router;
class RouterView;
class SessionController;
} // namespace zorvan

namespace zorvan::testing {

class RecordingUrlOpener;

// The whole program in one window against the in-process demo service: the real QML, the real
// process-wide objects, in-memory secret and preference stores and a URL opener that records links.
// One per process (the process-wide objects live once).
class UiHarness {
public:
    UiHarness();
    ~UiHarness();

    demo::DemoService& service() { return *m_service; }
    MemorySecretStore& secrets();
    RecordingUrlOpener& urlOpener();

    // Stores a token pair of the account, so that the start restores a signed-in session.
    void seedSession(qint64 clientId = demo::DemoService::kClientId);
    // Loads Main.qml in a window of this size; false when it cannot be built.
    bool start(QSize size);

    QQuickWindow* window() const { return m_window; }
    RouterView* routerView() const { return m_view; }
    Router* router() const;
    SessionController* session() const;

    // The path whose page is on top, once it has been built.
    QString shownPath() const;
    bool waitForPath(const QString& path, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The first item of that objectName that is visible on screen (searched through the visual tree).
    QQuickItem* find(const QString& objectName) const;
    QString textOf(const QString& objectName) const;

    // A left click in the middle of the item.
    void click(QQuickItem* item);
    // A left click in the middle of the item, once it lands as a user's would: the scene laid out (the
    // item is where it is drawn) and every list that holds it at rest (a press on a moving list only
    // stops it). Both harnesses click through it.
    static void clickCentre(QQuickItem* item);
    // The accessibility press action of the item, as a screen reader would send it.
    static bool pressAction(QQuickItem* item);
    // Focuses the field, selects what it holds and types `text` in its place.
    void typeInto(QQuickItem* field, const QString& text);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void resize(QSize size);
    // Lets the window draw the current state (a couple of frames).
    void settle(std::chrono::milliseconds time = std::chrono::milliseconds(150));

private:
    std::unique_ptr<demo::DemoService> m_service;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    RouterView* m_view = nullptr;
};

} // namespace zorvan::testing
