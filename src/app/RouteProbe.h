#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QQuickWindow;

namespace zorvan {

class RouterView;

// For start-up measurements (--exit-on-route PATH): once the page of PATH has been drawn for the first
// time, prints "route PATH shown after N ms" and quits with status 0; quits with status 1 when that has
// not happened within the time limit.
class RouteProbe : public QObject {
    Q_OBJECT
public:
    RouteProbe(QString path, const QElapsedTimer& sinceStart, std::chrono::milliseconds limit,
               QObject* parent = nullptr);

    void watch(RouterView* view, QQuickWindow* window);

private:
    void _pageShown(const QString& path);

    QString m_path;
    QElapsedTimer m_sinceStart;
    QTimer m_limit;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frame;
};

} // namespace zorvan
