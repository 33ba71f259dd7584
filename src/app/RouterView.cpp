/*
 * Keeps a set of QML page items in step with the router's stack. `_sync` does the work, and it
 * runs only once the item is complete, building, has a router and sits in a QML engine. It drops
 * pages whose entry key left the stack and groups the stack into layers: a run of consecutive
 * shell entries shares one shell item, and every other entry is a layer of its own. It then reuses
 * or creates shell items, builds missing pages through a per-URL component cache, and parents,
 * stacks and shows them. `m_pages` (keyed by entry key) and `m_layers` carry state from one sync
 * to the next.
 */
#include "RouterView.h"

#include "AppServices.h"
#include "Router.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>

namespace zorvan {

// Holds a reference into the router's stack, so it is valid only while `_createPage` runs on an
// unchanged stack; `pushed` becomes the page's `showBack`.
struct RouterEntryView {
    const Router::Entry& entry;
    bool pushed;
};

RouterView::RouterView(QQuickItem* parent) : QQuickItem(parent) {}

RouterView::~RouterView() {
    // Pages go before the components that built them.
    for (auto& page : m_pages)
        delete page.data();
    // Only shell layers own their item; a full-window layer's item is one of the pages just
    // deleted above.
    for (Layer& layer : m_layers)
        if (layer.shell)
            delete layer.item.data();
}

void RouterView::setRouter(Router* router) {
    if (m_router == router)
        return;
    // Drops every connection from the old router to this view, so its stack changes no longer
    // trigger a sync.
    if (m_router)
        disconnect(m_router, nullptr, this, nullptr);
    m_router = router;
    if (router)
        connect(router, &Router::stackChanged, this, &RouterView::_sync);
    emit routerChanged();
    // With a null router `_sync` returns early, so the pages already built stay as they are.
    _sync();
}

void RouterView::setServices(AppServices* services) {
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
}

void RouterView::setShellSource(const QUrl& source) {
    if (m_shellSource == source)
        return;
    m_shellSource = source;
    emit shellSourceChanged();
}

void RouterView::setBuilding(bool building) {
    if (m_building == building)
        return;
    m_building = building;
    emit buildingChanged();
    // Turning building on builds the pages of the current stack at once; turning it off only stops
    // later syncs, and built pages stay.
    _sync();
}

void RouterView::componentComplete() {
    QQuickItem::componentComplete();
    // Before completion the QML properties may not all be set yet, so syncing waits for this
    // point.
    m_complete = true;
    _sync();
}

void RouterView::_fill(QQuickItem* item, QQuickItem* parent) {
    item->setParentItem(parent);
    // `anchors.fill` is reached through the QML property system, since anchors have no public C++
    // setter.
    QQmlProperty(item, QStringLiteral("anchors.fill")).write(QVariant::fromValue(parent));
}

// Each URL is compiled once, and a component is cached even when it failed, so a broken URL warns
// only once; later calls just see it not ready.
QQmlComponent* RouterView::_component(const QUrl& url) {
    if (QQmlComponent* component = m_components.value(url))
        return component;
    // The component is a child of this view, so it lives until the view is destroyed, after the
    // pages it built.
    auto* component = new QQmlComponent(qmlEngine(this), url, QQmlComponent::PreferSynchronous, this);
    if (component->isError())
        qWarning().noquote() << "RouterView: cannot load" << url.toString() << component->errorString();
    m_components.insert(url, component);
    return component;
}

QQuickItem* RouterView::_createPage(const RouterEntryView& view) {
    const Router::Entry& entry = view.entry;
    QQmlComponent* component = _component(entry.pageUrl());
    if (!component->isReady())
        return nullptr;
    // Creation is split in two so the initial properties are in place before the page finishes
    // creation.
    QObject* object = component->beginCreate(qmlContext(this));
    if (!object)
        return nullptr;
    // Only names the page's QML declares are passed; every other input, parameter or property is
    // left out.
    auto has = [object](const char* name) { return object->metaObject()->indexOfProperty(name) >= 0; };

    QVariantMap properties;
    const Router::Route* route = entry.route();
    // Order sets precedence, since a later insert of the same name replaces an earlier one:
    // service inputs, then the route parameter, then the entry's own properties, then the title
    // below.
    if (route && m_services) {
        for (const QString& input : route->inputs)
            if (has(input.toLatin1().constData()))
                properties.insert(input, QVariant::fromValue(m_services->pageInput(input)));
        if (!route->parameter.isEmpty() && has(route->parameter.toLatin1().constData()))
            properties.insert(route->parameter, entry.match.parameter);
    }
    for (auto it = entry.properties.cbegin(); it != entry.properties.cend(); ++it)
        if (has(it.key().toLatin1().constData()))
            properties.insert(it.key(), it.value());
    // When neither the entry nor its route names a page, the page built from `pageUrl()` is given
    // the path as its title; `routeMissing` is true only when no route matched at all.
    if (entry.page.isEmpty() && (!route || route->page.isEmpty())) {
        properties.insert(QStringLiteral("title"), entry.path);
        properties.insert(QStringLiteral("routeMissing"), route == nullptr);
    }
    if (has("navigator"))
        properties.insert(QStringLiteral("navigator"),
                          QVariant::fromValue(static_cast<QObject*>(m_router.data())));
    if (has("showBack"))
        properties.insert(QStringLiteral("showBack"), view.pushed);
    component->setInitialProperties(object, properties);
    component->completeCreate();

    // A root object that is not an item cannot be placed, so it is destroyed and no page is
    // recorded.
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        return nullptr;
    }
    // C++ ownership keeps the QML garbage collector from deleting a page that this view still
    // holds and deletes itself.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // Page types are known only at run time, so the signal and slot are found by signature; pages
    // without `backRequested()` stay unconnected.
    const int back = item->metaObject()->indexOfSignal("backRequested()");
    if (back >= 0)
        connect(item, item->metaObject()->method(back), this,
                metaObject()->method(metaObject()->indexOfSlot("_backRequested()")));
    return item;
}

QQuickItem* RouterView::_createShell() {
    if (m_shellSource.isEmpty())
        return nullptr;
    // A relative source is taken relative to the QML file that set it.
    QQmlComponent* component = _component(qmlContext(this)->resolvedUrl(m_shellSource));
    // Unlike pages, the shell is created in one step with no initial properties.
    QObject* object = component->isReady() ? component->create(qmlContext(this)) : nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        qWarning().noquote() << "RouterView: the shell cannot be built" << component->errorString();
        delete object;
        return nullptr;
    }
    // The view deletes shells itself, so the QML collector must not.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

void RouterView::_backRequested() {
    if (m_router)
        m_router->pop();
}

void RouterView::_sync() {
    if (!m_complete || !m_building || !m_router || !qmlEngine(this))
        return;
    const QList<Router::Entry>& stack = m_router->stack();

    // Pages whose entry left the stack go away.
    QSet<quint64> live;
    // Keys of every entry now on the stack; any page whose key is missing goes.
    for (const Router::Entry& entry : stack)
        live.insert(entry.key);
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (!live.contains(it.key())) {
            // Hidden at once: until the deferred delete runs, the next frame would still draw it.
            if (it.value()) {
                it.value()->setVisible(false);
                it.value()->deleteLater();
            }
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }

    // Group the stack into layers: consecutive shell pages share one shell.
    std::vector<Layer> layers;
    for (const Router::Entry& entry : stack) {
        // For stack entries A (full), B (shell), C (shell), D (full), E (shell) this gives four
        // layers: {A}, shell {B, C}, {D} and shell {E}.
        if (entry.inShell() && !layers.empty() && layers.back().shell)
            layers.back().keys.append(entry.key);
        else
            layers.push_back(Layer{entry.inShell(), nullptr, {entry.key}});
    }
    // A shell stays where a shell was before, so moving between shell pages keeps its navigation.
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].shell)
            continue;
        // A shell is reused only when the previous sync also had a shell at the same layer index;
        // nulling the old slot keeps the cleanup below from deleting it.
        if (i < m_layers.size() && m_layers[i].shell && m_layers[i].item) {
            layers[i].item = m_layers[i].item;
            m_layers[i].item = nullptr;
        } else if (QQuickItem* shell = _createShell()) {
            _fill(shell, this);
            layers[i].item = shell;
        }
    }
    // Old shells that were not carried over are hidden at once and deleted later.
    for (Layer& old : m_layers)
        if (old.shell && old.item) {
            old.item->setVisible(false);
            old.item->deleteLater();
        }

    // Build the pages that are new, in stack order.
    for (int i = 0; i < stack.size(); ++i) {
        const Router::Entry& entry = stack[i];
        // A missing key and a destroyed page both read as null, so either is rebuilt; a page that
        // failed before is retried on every sync.
        if (m_pages.value(entry.key))
            continue;
        QQuickItem* page = _createPage(RouterEntryView{entry, i > 0});
        if (!page)
            continue;
        m_pages.insert(entry.key, page);
    }

    // Place and show: only the top layer, and within a shell only its last page.
    for (size_t l = 0; l < layers.size(); ++l) {
        Layer& layer = layers[l];
        const bool topLayer = l + 1 == layers.size();
        QQuickItem* area = this;
        if (layer.shell && layer.item) {
            layer.item->setVisible(topLayer);
            layer.item->setZ(l);
            // The shell may expose its own content area; without one, its pages fill the whole
            // shell.
            area = layer.item->property("contentArea").value<QQuickItem*>();
            if (!area)
                area = layer.item;
        }
        for (int k = 0; k < layer.keys.size(); ++k) {
            QQuickItem* page = m_pages.value(layer.keys[k]);
            if (!page)
                continue;
            // Reparenting happens only when the area changed, for instance when a page's layer
            // gained a new shell.
            if (page->parentItem() != area)
                _fill(page, area);
            page->setZ(layer.shell ? k : l);
            page->setVisible(topLayer && k + 1 == layer.keys.size());
        }
        // A full-window layer records its page; the shell flag keeps the destructor and the reuse
        // step from treating it as a shell.
        if (!layer.shell && !layer.keys.isEmpty())
            layer.item = m_pages.value(layer.keys.first());
    }
    m_layers = std::move(layers);

    // The top page can be null when its build failed; `pageShown` still reports the path.
    QQuickItem* top = stack.isEmpty() ? nullptr : m_pages.value(stack.constLast().key).data();
    const QString path = stack.isEmpty() ? QString() : stack.constLast().path;
    // `pageShown` is emitted only when the top page or its path changed, and a new top page takes
    // the keyboard focus.
    if (top != m_currentPage || path != m_shownPath) {
        m_currentPage = top;
        m_shownPath = path;
        if (top)
            top->forceActiveFocus();
        emit pageShown(path);
    }
}

} // namespace zorvan
