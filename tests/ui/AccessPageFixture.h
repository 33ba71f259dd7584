#pragma once

// The connection and location pages loaded from their real QML in a window, over the connection
// stack of the in-process demo service, with the desktop facilities replaced by recording fakes.
#include "AsyncTest.h"
#include "ConnectionControllerProbe.h"
#include "ConnectionRig.h"
#include "PlatformFakes.h"
#include "RecordingNavigator.h"
#include "ZorvanQmlPlugins.h"

#include "core/json/Json.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/widgets/AccessibleItem.h"

#include <QColor>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>

namespace zorvan::test {

using testing::RecordingClipboard;
using testing::RecordingMessageHost;
using testing::RecordingNavigator;
using testing::RecordingUrlOpener;
using testing::ScriptedDialogHost;

// Finds an item by object name under `root`, through visual children and QObject children alike
// (delegates, popups). Only visible items count when `visibleOnly`.
inline QQuickItem* findItem(QObject* root, const QString& name, bool visibleOnly = false) {
    if (!root)
        return nullptr;
    QList<QObject*> queue{root};
    QSet<QObject*> seen;
    while (!queue.isEmpty()) {
        QObject* object = queue.takeFirst();
        if (seen.contains(object))
            continue;
        seen.insert(object);
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item && object != root && object->objectName() == name && (!visibleOnly || item->isVisible()))
            return item;
        if (item)
            for (QQuickItem* child : item->childItems())
                queue.append(child);
        for (QObject* child : object->children())
            queue.append(child);
    }
    return nullptr;
}

inline QList<QQuickItem*> findItems(QObject* root, const QString& name) {
    QList<QQuickItem*> found;
    QList<QObject*> queue{root};
    QSet<QObject*> seen;
    while (!queue.isEmpty()) {
        QObject* object = queue.takeFirst();
        if (seen.contains(object))
            continue;
        seen.insert(object);
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item && object->objectName() == name && item->isVisible())
            found.append(item);
        if (item)
            for (QQuickItem* child : item->childItems())
                queue.append(child);
        for (QObject* child : object->children())
            queue.append(child);
    }
    return found;
}

// The item is shown: it and all its ancestors are visible.
inline bool shown(QQuickItem* item) {
    return item && item->isVisible();
}

class AccessPageFixture {
public:
    AccessPageFixture() {
        AccessibleItem::install();
        // Without an application for the links, as on a desktop without Happ or Hiddify.
        opener.opens = false;
        useFakes(PlatformServices::instance());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(900, 3200);
    }

    ~AccessPageFixture() {
        delete page;
        processEventsFor(std::chrono::milliseconds(10));
        testing::PlatformFakes::removeFrom(*PlatformServices::instance());
    }

    void useFakes(PlatformServices* platform) { fakes.installInto(*platform); }

    // Builds the page from its QML file as the router would, with the controller and the navigator.
    QQuickItem* show(const QString& file, ConnectionController* controller) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/Access/") + file));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("connectionController"), QVariant::fromValue<QObject*>(controller)},
             {QStringLiteral("navigator"), QVariant::fromValue<QObject*>(&navigator)}});
        page = qobject_cast<QQuickItem*>(object);
        if (!page)
            return nullptr;
        page->setParentItem(window.contentItem());
        page->setSize(window.size());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the test window was not exposed");
        return page;
    }

    QQuickItem* item(const QString& name) const { return findItem(page, name); }
    QQuickItem* shownItem(const QString& name) const { return findItem(page, name, true); }
    QString text(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }

    // A real mouse click in the middle of the item.
    void click(QQuickItem* target) {
        QVERIFY2(target, "no item to click");
        QVERIFY2(target->isVisible(), qPrintable(target->objectName() + QStringLiteral(" is hidden")));
        window.requestActivate();
        // A click sent straight after another one is sometimes dropped before the scene caught up.
        QTest::qWait(30);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }
    void click(const QString& name) { click(shownItem(name)); }

    // For people to look at: with ZORVAN_SCREENSHOT_DIR set (and a real window system), saves the window
    // at the given size as <dir>/<name>.png, scrolled to the end of the page when `atEnd`.
    static bool capturing() { return !qEnvironmentVariableIsEmpty("ZORVAN_SCREENSHOT_DIR"); }
    void capture(const QString& name, QSize size, bool atEnd = false) {
        window.resize(size);
        page->setSize(size);
        processEventsFor(std::chrono::milliseconds(300));
        if (QQuickItem* flick = findFlickable(page)) {
            const qreal end = flick->property("contentHeight").toReal() - flick->height();
            flick->setProperty("contentY", atEnd ? std::max<qreal>(0, end) : 0.0);
        }
        processEventsFor(std::chrono::milliseconds(300));
        const QString file = qEnvironmentVariable("ZORVAN_SCREENSHOT_DIR") + QLatin1Char('/') + name + ".png";
        QVERIFY2(window.grabWindow().save(file), qPrintable(file));
    }
    static QQuickItem* findFlickable(QQuickItem* root) {
        for (QQuickItem* child : root->childItems()) {
            if (child->isVisible() && child->inherits("QQuickFlickable") &&
                child->property("contentHeight").toReal() > 0)
                return child;
            if (QQuickItem* found = child->isVisible() ? findFlickable(child) : nullptr)
                return found;
        }
        return nullptr;
    }

    // Sets the access as if the service had sent this "access" object, and tells the pages.
    static void setAccess(ConnectionController& controller, const Json& json) {
        ConnectionControllerProbe::setAccess(controller, AccessInfo::fromJson(json));
        emit controller.changed();
    }

    ConnectionRig rig;
    testing::PlatformFakes fakes;
    RecordingMessageHost& messages = fakes.messages;
    ScriptedDialogHost& dialogs = fakes.dialogs;
    RecordingClipboard& clipboard = fakes.clipboard;
    RecordingUrlOpener& opener = fakes.opener;
    RecordingNavigator navigator{QStringLiteral("/access")};
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem* page = nullptr;
};

} // namespace zorvan::test
