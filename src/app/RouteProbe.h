#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>

class QQuickWindow;

namespace zorvan {

class Router;
class RouterView;
class SessionController;

// For start-up measurements (--exit-on-route PATH): once the page of PATH has been drawn for the first
// time, prints "route PATH shown after N ms" and quits with status 0; quits with status 1 when that has
// not happened within the time limit. A path the start does not lead to by itself is gone to once the
// session is known (the redirect rules still apply). With an item name (--exit-on-item NAME), the
// first frame that counts is the first that holds a visible item of that name on the page, such as
// the first row of a list that the page loads.
class RouteProbe : public QObject {
    Q_OBJECT
public:
    RouteProbe(QString path, const QElapsedTimer& sinceStart, std::chrono::milliseconds limit,
               QObject* parent = nullptr, QString itemName = {});

    void watch(RouterView* view, QQuickWindow* window, Router* router, SessionController* session);

private:
    void _pageShown(const QString& path);
    void _sessionKnown();
    void _lookForItem();
    void _reportNextFrame();

    QString m_path;
    QString m_itemName;
    QTimer m_itemPoll;
    QElapsedTimer m_sinceStart;
    QTimer m_limit;
    QPointer<QQuickWindow> m_window;
    QPointer<RouterView> m_view;
    QPointer<Router> m_router;
    QPointer<SessionController> m_session;
    bool m_navigated = false;
    QMetaObject::Connection m_synced;
    QMetaObject::Connection m_frame;
    std::atomic_bool m_reported = false;
};

} // namespace zorvan
