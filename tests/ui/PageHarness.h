#pragma once

#include "PlatformFakes.h"
#include "RecordingNavigator.h"
#include "UiHarness.h"

#include "app/AppLook.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/widgets/FocusScroll.h"

#include "ZorvanQmlPlugins.h"

#include <QMouseEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <memory>

// Loads one page of the program from its compiled QML module into an offscreen window, with the
// recording fakes of the navigation, the bottom messages, the dialogs, the clipboard and the URL opener.
namespace zorvan::uitest {

using testing::RecordingClipboard;
using testing::RecordingMessageHost;
using testing::RecordingNavigator;
using testing::RecordingUrlOpener;
using testing::ScriptedDialogHost;

class PageHarness {
public:
    PageHarness() {
        static bool lookApplied = false;
        if (!lookApplied) {
            AppLook::apply();
            lookApplied = true;
        }
        fakes.installInto(*PlatformServices::instance());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(1280, 1800);
        window.show();
    }

    ~PageHarness() {
        delete page.data();
        testing::PlatformFakes::removeFrom(*PlatformServices::instance());
    }

    // Creates the page of `url` with its route inputs; null (and a test failure message) on errors.
    QQuickItem* load(const QString& url, const QVariantMap& inputs) {
        QQmlComponent component(&engine, QUrl(url));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        QVariantMap properties = inputs;
        properties.insert(QStringLiteral("navigator"), QVariant::fromValue<QObject*>(&navigator));
        QObject* object = component.createWithInitialProperties(properties);
        if (!object) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        page = qobject_cast<QQuickItem*>(object);
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(window.width(), window.height()));
        return page;
    }

    void unload() {
        delete page.data();
        QCoreApplication::processEvents();
    }

    // The first item of the page with this object name, through objects and through the item tree
    // (rows of a list view are items of the view, not its QObject children).
    QQuickItem* find(const QString& objectName) const {
        if (!page)
            return nullptr;
        if (auto* item = page->findChild<QQuickItem*>(objectName))
            return item;
        const QList<QQuickItem*> all = findAll(objectName);
        return all.isEmpty() ? nullptr : all.first();
    }

    // Every item in the page's item tree with this object name.
    QList<QQuickItem*> findAll(const QString& objectName) const {
        QList<QQuickItem*> found;
        if (page)
            collect(page, objectName, found);
        return found;
    }

    // Every item of the page with this object name that is visible.
    QList<QQuickItem*> findVisible(const QString& objectName) const {
        QList<QQuickItem*> found;
        for (QQuickItem* item : findAll(objectName))
            if (item->isVisible())
                found.append(item);
        return found;
    }

    static void collect(QQuickItem* item, const QString& objectName, QList<QQuickItem*>& found) {
        if (item->objectName() == objectName)
            found.append(item);
        for (QQuickItem* child : item->childItems())
            collect(child, objectName, found);
    }

    // A left click in the middle of the item, as the user makes it.
    bool click(QQuickItem* item) {
        if (!item || !item->isVisible() || !item->isEnabled())
            return false;
        // A click sent straight after another one is sometimes dropped before the scene caught up.
        QTest::qWait(30);
        scrollIntoView(item);
        testing::UiHarness::clickCentre(item);
        return true;
    }

    // Scrolls the page's scrolling view that holds `item` until the item is shown, as a user would
    // before pressing it; an item shown already stays where it is.
    void scrollIntoView(QQuickItem* item) {
        const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (shown.top() >= 0 && shown.bottom() <= window.height())
            return;
        for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
            if (!view->inherits("QQuickFlickable"))
                continue;
            const qreal top =
                item->mapToItem(view->property("contentItem").value<QQuickItem*>(), QPointF()).y();
            const qreal contentY = view->property("contentY").toReal();
            view->setProperty("contentY", FocusScroll::scrolledTo(contentY, view->height(),
                                                                  view->property("contentHeight").toReal(),
                                                                  top, top + item->height()));
            QTest::qWait(30);
            return;
        }
    }

    static QString text(QObject* item) { return item ? item->property("text").toString() : QString(); }

    QQmlEngine engine;
    QQuickWindow window;
    RecordingNavigator navigator;
    testing::PlatformFakes fakes;
    RecordingMessageHost& messages = fakes.messages;
    ScriptedDialogHost& dialogs = fakes.dialogs;
    RecordingClipboard& clipboard = fakes.clipboard;
    RecordingUrlOpener& opener = fakes.opener;
    QPointer<QQuickItem> page;
};

} // namespace zorvan::uitest
