#include "RouteProbe.h"

#include "RouterView.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <cstdio>

namespace zorvan {

RouteProbe::RouteProbe(QString path, const QElapsedTimer& sinceStart, std::chrono::milliseconds limit,
                       QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_sinceStart(sinceStart) {
    m_limit.setSingleShot(true);
    m_limit.setInterval(limit);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        std::fprintf(stderr, "route %s not shown within %lld ms\n", qPrintable(m_path),
                     static_cast<long long>(m_limit.interval()));
        QCoreApplication::exit(1);
    });
    m_limit.start();
}

void RouteProbe::watch(RouterView* view, QQuickWindow* window) {
    m_window = window;
    connect(view, &RouterView::pageShown, this, &RouteProbe::_pageShown);
    if (view->currentPage())
        _pageShown(view->shownPath());
}

void RouteProbe::_pageShown(const QString& path) {
    disconnect(m_frame);
    if (path != m_path || !m_window)
        return;
    m_frame = connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
        disconnect(m_frame);
        m_limit.stop();
        std::printf("route %s shown after %lld ms\n", qPrintable(m_path),
                    static_cast<long long>(m_sinceStart.elapsed()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    m_window->update();
}

} // namespace zorvan
