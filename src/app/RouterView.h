#pragma once

#include "app/AppServices.h"
#include "app/Router.h"

#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace zorvan {

class AppServices;
class Router;
struct RouterEntryView;

// Draws the router's stack: full-window pages directly, shell pages inside one shell item (built from
// the QML file `shellSource`, which exposes its content area as `contentArea`; it is loaded when the
// first shell page is shown, so a start on a full-window page never compiles it). Pages live as long as their
// entry is on the stack; only the top layer is visible. The page receives the objects its route names.
class RouterView : public QQuickItem {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Router.h")
    Q_MOC_INCLUDE("app/AppServices.h")
    QML_ELEMENT
    Q_PROPERTY(zorvan::Router* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(zorvan::AppServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QUrl shellSource READ shellSource WRITE setShellSource NOTIFY shellSourceChanged)
    Q_PROPERTY(QQuickItem* currentPage READ currentPage NOTIFY pageShown)
    Q_PROPERTY(QString shownPath READ shownPath NOTIFY pageShown)
    // While false the view follows the stack but builds no page: a window that is not shown yet does
    // not pay for pages it would never draw (the splash page of a quick start).
    Q_PROPERTY(bool building READ building WRITE setBuilding NOTIFY buildingChanged)
public:
    explicit RouterView(QQuickItem* parent = nullptr);
    ~RouterView() override;

    Router* router() const { return m_router; }
    void setRouter(Router* router);
    AppServices* services() const { return m_services; }
    void setServices(AppServices* services);
    QUrl shellSource() const { return m_shellSource; }
    void setShellSource(const QUrl& source);
    bool building() const { return m_building; }
    void setBuilding(bool building);

    QQuickItem* currentPage() const { return m_currentPage; }
    QString shownPath() const { return m_shownPath; }
    // The page item of the stack entry with this key (null when it has none).
    QQuickItem* pageFor(quint64 key) const { return m_pages.value(key); }

signals:
    void routerChanged();
    void servicesChanged();
    void shellSourceChanged();
    void buildingChanged();
    // The page of `path` is now the top page.
    void pageShown(const QString& path);

protected:
    void componentComplete() override;

private slots:
    void _backRequested();

private:
    struct Layer {
        bool shell = false;
        QPointer<QQuickItem> item; // the page, or the shell
        QList<quint64> keys;
    };
    void _sync();
    QQuickItem* _createPage(const RouterEntryView& entry);
    QQuickItem* _createShell();
    QQmlComponent* _component(const QUrl& url);
    static void _fill(QQuickItem* item, QQuickItem* parent);

    QPointer<Router> m_router;
    QPointer<AppServices> m_services;
    QUrl m_shellSource;
    QHash<quint64, QPointer<QQuickItem>> m_pages;
    QHash<QUrl, QQmlComponent*> m_components;
    std::vector<Layer> m_layers;
    QPointer<QQuickItem> m_currentPage;
    QString m_shownPath;
    bool m_complete = false;
    bool m_building = true;
};

} // namespace zorvan
