#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "shared/bridges/QmlDialogHost.h"

class QQuickItem;

namespace zorvan {

class RouterView;

// What the window's keyboard shortcuts do, and when they apply. Each action does nothing (and answers
// false) where it does not apply: while a dialog is open, a refresh on a page without one, back with
// nothing to go back to, a destination outside the navigation shell.
class KeyboardShortcuts : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/RouterView.h")
    QML_ELEMENT
    Q_PROPERTY(zorvan::RouterView* view READ view WRITE setView NOTIFY changed)
    // The window's dialogs: while one is open, the page's shortcuts rest.
    Q_PROPERTY(zorvan::QmlDialogHost* dialogs READ dialogs WRITE setDialogs NOTIFY changed)
    Q_PROPERTY(bool canRefresh READ canRefresh NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canSelectDestination READ canSelectDestination NOTIFY changed)
public:
    struct Entry {
        QString keys;
        QString action;
    };
    // Every shortcut of the window, as the keyboard-shortcuts dialog lists them.
    static const QList<Entry>& table();
    static QString tableText();

    explicit KeyboardShortcuts(QObject* parent = nullptr);

    RouterView* view() const { return m_view; }
    void setView(RouterView* view);
    QmlDialogHost* dialogs() const { return m_dialogs; }
    void setDialogs(QmlDialogHost* dialogs);
    bool blocked() const;

    // The top page sets `refreshable`.
    bool canRefresh() const;
    // A page is pushed on top of another one.
    bool canGoBack() const;
    // The top page is inside the navigation shell.
    bool canSelectDestination() const;

    // Asks the top page to reload (its `refreshRequested`).
    Q_INVOKABLE bool refresh();
    // Pops the pushed page.
    Q_INVOKABLE bool back();
    // Selects the shell destination of that index (0 to 4), as the navigation does.
    Q_INVOKABLE bool selectDestination(int index);
    // Opens the keyboard-shortcuts dialog.
    Q_INVOKABLE bool showHelp();

signals:
    void changed();

private:
    void _pageShown();
    QQuickItem* _page() const;

    QCoro::Task<> _showHelp();

    QPointer<RouterView> m_view;
    QPointer<QmlDialogHost> m_dialogs;
    QMetaObject::Connection m_pageConnection;
    QMetaObject::Connection m_routerConnection;
};

} // namespace zorvan
