/*
 * Measures start-up to the first drawn frame of a route. watch connects the view's page changes
 * and the session's changes; once the session status is known it navigates once. When the page of
 * the path is shown, the probe either polls for the named item or arms frame hooks at once. The
 * first frame swapped after a synchronisation prints the time and exits with 0 through a queued
 * call; the limit timer exits with 1.
 */
#include "RouteProbe.h"

#include "Router.h"
#include "RouterView.h"
#include "core/session/SessionController.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zorvan {

namespace {

// Depth-first; an invisible item hides its whole subtree, and the item itself counts as a match.
bool holdsVisible(QQuickItem* item, const QString& name) {
    if (!item->isVisible())
        return false;
    if (item->objectName() == name)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem* child) { return holdsVisible(child, name); });
}

} // namespace

RouteProbe::RouteProbe(QString path, const QElapsedTimer& sinceStart, std::chrono::milliseconds limit,
                       QObject* parent, QString itemName)
    : QObject(parent), m_path(std::move(path)), m_itemName(std::move(itemName)), m_sinceStart(sinceStart) {
    // The page's rows arrive with the service's answer, between frames: looked for every few ms.
    m_itemPoll.setInterval(5);
    // Started by _lookForItem when the item is missing, stopped by it when found and by each page
    // change.
    connect(&m_itemPoll, &QTimer::timeout, this, &RouteProbe::_lookForItem);
    m_limit.setSingleShot(true);
    m_limit.setInterval(limit);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        std::fprintf(stderr, "route %s not shown within %lld ms\n", qPrintable(m_path),
                     static_cast<long long>(m_limit.interval()));
        QCoreApplication::exit(1);
    });
    m_limit.start();
}

void RouteProbe::watch(RouterView* view, QQuickWindow* window, Router* router, SessionController* session) {
    m_window = window;
    m_view = view;
    m_router = router;
    m_session = session;
    connect(view, &RouterView::pageShown, this, &RouteProbe::_pageShown);
    connect(session, &SessionController::changed, this, &RouteProbe::_sessionKnown);
    // A page already shown before watch is handled as if pageShown had arrived, and a session
    // already known navigates now.
    if (view->currentPage())
        _pageShown(view->shownPath());
    _sessionKnown();
}

void RouteProbe::_sessionKnown() {
    // Navigation waits while the status is Unknown and happens at most once; after that the
    // redirect rules decide where the router lands.
    if (m_navigated || !m_session || !m_router || m_session->status() == SessionController::Status::Unknown)
        return;
    m_navigated = true;
    if (m_router->currentPath() != m_path)
        m_router->go(m_path);
}

void RouteProbe::_pageShown(const QString& path) {
    // Any page change drops the frame hooks and polling of the earlier page, so a page left before
    // it was drawn reports nothing.
    disconnect(m_synced);
    disconnect(m_frame);
    m_itemPoll.stop();
    // Only a page that was built counts.
    if (path != m_path || !m_window || !m_view || !m_view->currentPage())
        return;
    // Without an item name the next frame of the page counts.
    if (m_itemName.isEmpty())
        _reportNextFrame();
    else
        _lookForItem();
}

void RouteProbe::_lookForItem() {
    QQuickItem* page = m_view ? m_view->currentPage() : nullptr;
    if (page && holdsVisible(page, m_itemName)) {
        m_itemPoll.stop();
        _reportNextFrame();
    } else if (!m_itemPoll.isActive()) {
        m_itemPoll.start();
    }
}

void RouteProbe::_reportNextFrame() {
    if (!m_window)
        return;
    // Both signals are taken on the render thread, where the frame is drawn: a queued frameSwapped
    // would reach this thread only after the next frame. The first frame synchronised after this
    // point holds the page (the window's thread waits while a frame synchronises).
    auto pageSynced = std::make_shared<std::atomic_bool>(false);
    m_synced = connect(
        m_window, &QQuickWindow::afterSynchronizing, this, [pageSynced] { pageSynced->store(true); },
        Qt::DirectConnection);
    m_frame = connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this, pageSynced, window = m_window.data()] {
            // exchange makes the report happen once even if more frames swap before the queued
            // exit runs.
            if (!pageSynced->load() || m_reported.exchange(true))
                return;
            // Which renderer drew it: the start-up benchmark prints it beside the time.
            const QSGRendererInterface::GraphicsApi api = window->rendererInterface()->graphicsApi();
            const char* renderer = api == QSGRendererInterface::Software ? "software renderer"
                                   : api == QSGRendererInterface::OpenGL ? "OpenGL"
                                                                         : "other graphics API";
            std::printf("route %s shown after %lld ms (%s)\n", qPrintable(m_path),
                        static_cast<long long>(m_sinceStart.elapsed()), renderer);
            std::fflush(stdout);
            // This lambda runs on the render thread; disconnecting, stopping the timer and exiting
            // are queued to this object's thread.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    disconnect(m_synced);
                    disconnect(m_frame);
                    m_limit.stop();
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // Requests a frame, so a synchronisation follows even when nothing else on the window changes.
    m_window->update();
}

} // namespace zorvan
