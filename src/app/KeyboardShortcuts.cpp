/*
 * Decides when the window's shortcuts apply and carries them out against the view's router, its
 * top page and the dialog host. A single changed signal stands for every property: it is raised
 * when the view, the dialogs, the dialog state, the top page's refreshable or the router's stack
 * change. _pageShown rewires the page and router connections whenever the shown page or the router
 * changes. Each action checks its can-condition first, so the QML side may call it on every key
 * press.
 */
#include "KeyboardShortcuts.h"

#include "AppShellState.h"
#include "Router.h"
#include "RouterView.h"
#include "ShellDestinationModel.h"
#include "shared/bridges/QmlDialogHost.h"

#include <QMetaMethod>
#include <QQuickItem>

namespace zorvan {

const QList<KeyboardShortcuts::Entry>& KeyboardShortcuts::table() {
    // The table is built once, on first use. Destination i gets Ctrl+(i+1), so the first
    // destination is Ctrl+1.
    static const QList<Entry> entries = [] {
        QList<Entry> list = {
            {QStringLiteral("F5, Ctrl+R"), QStringLiteral("Обновить страницу")},
            {QStringLiteral("Alt+←, Escape"), QStringLiteral("Назад")},
        };
        const auto& destinations = ShellDestinationModel::destinations();
        for (int i = 0; i < destinations.size(); ++i)
            list.append({QStringLiteral("Ctrl+%1").arg(i + 1),
                         QStringLiteral("Раздел «%1»").arg(destinations[i].label)});
        list += {
            {QStringLiteral("Tab, Shift+Tab"), QStringLiteral("Следующий или предыдущий элемент")},
            {QStringLiteral("Enter, Пробел"), QStringLiteral("Нажать кнопку в фокусе")},
            {QStringLiteral("Escape"), QStringLiteral("Закрыть диалог")},
            {QStringLiteral("Ctrl+?, F1"), QStringLiteral("Сочетания клавиш")},
            {QStringLiteral("Ctrl+Q"), QStringLiteral("Выйти из приложения")},
        };
        return list;
    }();
    return entries;
}

QString KeyboardShortcuts::tableText() {
    QStringList lines;
    for (const Entry& entry : table())
        lines.append(entry.keys + QStringLiteral(" — ") + entry.action);
    // One "keys — action" line per entry, joined by newlines with none at the end.
    return lines.join(QLatin1Char('\n'));
}

KeyboardShortcuts::KeyboardShortcuts(QObject* parent) : QObject(parent) {}

void KeyboardShortcuts::setView(RouterView* view) {
    if (m_view == view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view) {
        connect(m_view, &RouterView::pageShown, this, &KeyboardShortcuts::_pageShown);
        // The router-stack connection below depends on the router, so a router change rewires as a
        // page change does.
        connect(m_view, &RouterView::routerChanged, this, &KeyboardShortcuts::_pageShown);
    }
    // Runs even for a null view, to drop the connections to the old view's page and router and
    // announce the change.
    _pageShown();
}

void KeyboardShortcuts::setDialogs(QmlDialogHost* dialogs) {
    if (m_dialogs == dialogs)
        return;
    if (m_dialogs)
        disconnect(m_dialogs, nullptr, this, nullptr);
    m_dialogs = dialogs;
    if (m_dialogs)
        connect(m_dialogs, &QmlDialogHost::changed, this, &KeyboardShortcuts::changed);
    // While a dialog is open every action is blocked, so the host's changes are passed on as this
    // object's own.
    emit changed();
}

bool KeyboardShortcuts::blocked() const {
    return m_dialogs && m_dialogs->isOpen();
}

QQuickItem* KeyboardShortcuts::_page() const {
    return m_view ? m_view->currentPage() : nullptr;
}

void KeyboardShortcuts::_pageShown() {
    // Follow the top page's `refreshable` and the router's stack.
    disconnect(m_pageConnection);
    disconnect(m_routerConnection);
    if (QQuickItem* page = _page()) {
        const QMetaObject* meta = page->metaObject();
        // The page is an arbitrary QML item, so `refreshable` is found by name. Without a notify
        // signal nothing is connected, and the value is read only when changed comes for another
        // reason.
        const int index = meta->indexOfProperty("refreshable");
        if (index >= 0 && meta->property(index).hasNotifySignal())
            m_pageConnection = connect(page, meta->property(index).notifySignal(), this,
                                       QMetaMethod::fromSignal(&KeyboardShortcuts::changed));
    }
    if (m_view && m_view->router())
        m_routerConnection =
            connect(m_view->router(), &Router::stackChanged, this, &KeyboardShortcuts::changed);
    emit changed();
}

bool KeyboardShortcuts::canRefresh() const {
    QQuickItem* page = _page();
    // A page without `refreshable` gives an invalid variant, which reads as false.
    return !blocked() && page && page->property("refreshable").toBool();
}

bool KeyboardShortcuts::canGoBack() const {
    return !blocked() && m_view && m_view->router() && m_view->router()->canPop();
}

bool KeyboardShortcuts::canSelectDestination() const {
    if (blocked() || !m_view || !m_view->router())
        return false;
    const QList<Router::Entry>& stack = m_view->router()->stack();
    // Only the top entry decides; an empty stack allows no selection.
    return !stack.isEmpty() && stack.constLast().inShell();
}

bool KeyboardShortcuts::refresh() {
    if (!canRefresh())
        return false;
    // Called by name on the page; the answer is true whenever canRefresh held.
    QMetaObject::invokeMethod(_page(), "refreshRequested");
    return true;
}

bool KeyboardShortcuts::back() {
    if (!canGoBack())
        return false;
    m_view->router()->pop();
    return true;
}

bool KeyboardShortcuts::selectDestination(int index) {
    // The index is checked here as well, so the answer is false for an index that would otherwise
    // be silently ignored.
    if (!canSelectDestination() || index < 0 || index >= ShellDestinationModel::destinations().size())
        return false;
    // The router goes in as a Navigator, so keyboard and shell take the same path, including the
    // same-path check.
    AppShellState::selectDestination(m_view->router(), index);
    return true;
}

bool KeyboardShortcuts::showHelp() {
    if (!m_dialogs || blocked())
        return false;
    // The dialog coroutine is started and not awaited: the answer is true at once.
    _showHelp();
    return true;
}

QCoro::Task<> KeyboardShortcuts::_showHelp() {
    // showHelp checked m_dialogs before this starts; the copy is taken before the suspension.
    QPointer<QmlDialogHost> dialogs = m_dialogs;
    DialogRequest request;
    request.title = QStringLiteral("Сочетания клавиш");
    request.text = tableText();
    request.buttons = {DialogButton{QStringLiteral("close"), QStringLiteral("Закрыть")}};
    co_await dialogs->ask(request);
}

} // namespace zorvan
