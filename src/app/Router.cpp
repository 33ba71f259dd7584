/*
 * Holds the route table, path matching, the session redirect rules and the stack of pages. go and
 * push pass their location through the redirect rules first; pushPage reuses the current location.
 * Each entry holds a started promise that is finished when the entry leaves the stack, and push
 * returns its future. Each change emits stackChanged, then locationChanged, and finishes removed
 * entries only afterwards. refresh checks every entry against the session again and moves with go
 * when one is no longer allowed.
 */
#include "Router.h"

namespace zorvan {

namespace {

using Status = SessionController::Status;

// Cuts the query, then the fragment; an empty result becomes "/", and trailing slashes go except
// for the root. "/home/?x=1" gives "/home", "?a" gives "/".
QString pathOf(const QString& location) {
    QString path = location.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    if (path.isEmpty())
        path = QStringLiteral("/");
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool isUnder(const QString& path, QLatin1String prefix) {
    return path.startsWith(prefix);
}

QString qmlPage(const char* module, const char* file) {
    return QStringLiteral("qrc:/qt/qml/Zorvan/%1/%2").arg(QLatin1String(module), QLatin1String(file));
}

} // namespace

// The position in this table is what Match.route stores, and match returns the first fitting
// pattern, so order matters.
const QList<Router::Route>& Router::routes() {
    // One route a line, so that the table reads as one.
    // clang-format off
    static const QList<Route> table = {
        // Full-window pages.
        {"/splash", qmlPage("App", "SplashScreen.qml"), false, {}, {}},
        {"/login", qmlPage("Auth", "LoginScreen.qml"), false, {"authApi", "sessionController"}, {}},
        {"/legal/user-agreement", qmlPage("Legal", "UserAgreementScreen.qml"), false, {}, {}},
        {"/legal/privacy", qmlPage("Legal", "PrivacyPolicyScreen.qml"), false, {}, {}},
        {"/legal/refund", qmlPage("Legal", "RefundPolicyScreen.qml"), false, {}, {}},
        // Pages inside the navigation shell.
        {"/home", qmlPage("Home", "HomeScreen.qml"), true, {"sessionController", "connectionController"}, {}},
        {"/access", qmlPage("Access", "ConnectionScreen.qml"), true, {"connectionController"}, {}},
        {"/logs", qmlPage("Logs", "ConnectionLogScreen.qml"), true, {"connectionController"}, {}},
        {"/devices", qmlPage("Devices", "VpnDevicesScreen.qml"), true, {"vpnDevicesApi", "connectionController", "sessionController"}, {}},
        {"/support", qmlPage("Support", "SupportScreen.qml"), true, {"supportApi"}, {}},
        {"/sessions", qmlPage("Sessions", "LoginSessionsScreen.qml"), true, {"devicesApi", "sessionController"}, {}},
        {"/profile", qmlPage("Profile", "ProfileScreen.qml"), true, {"sessionController"}, {}},
        {"/settings", qmlPage("Settings", "SettingsScreen.qml"), true, {"sessionController", "connectionController"}, {}},
        {"/subscription", qmlPage("Subscription", "SubscriptionScreen.qml"), true, {"subscriptionApi"}, {}},
        {"/split-tunnel",
         qmlPage("SplitTunnel", "SplitTunnelScreen.qml"),
         true,
         {"splitTunnelController", "connectionController"},
         {}},
        {"/admin", qmlPage("Admin", "AdminScreen.qml"), true, {"adminApi"}, {}},
        {"/admin/traffic", qmlPage("Admin", "AdminTrafficScreen.qml"), true, {"adminApi"}, {}},
        {"/admin/clients", qmlPage("Admin", "AdminClientsScreen.qml"), true, {"adminApi"}, {}},
        {"/admin/clients/:id", qmlPage("Admin", "AdminClientDetailsScreen.qml"), true, {"adminApi"}, "clientId"},
        {"/admin/tickets", qmlPage("Admin", "AdminTicketsScreen.qml"), true, {"adminApi"}, {}},
        {"/admin/tickets/:id", qmlPage("Admin", "AdminTicketDetailsScreen.qml"), true, {"adminApi"}, "ticketId"},
        {"/admin/broadcast", qmlPage("Admin", "AdminBroadcastScreen.qml"), true, {"adminApi"}, {}},
        {"/admin/payments", qmlPage("Admin", "AdminPaymentsScreen.qml"), true, {"adminApi"}, {}},
        {"/admin/audit", qmlPage("Admin", "AdminAuditScreen.qml"), true, {"adminApi"}, {}},
        {"/admin/admins", qmlPage("Admin", "AdminAdminsScreen.qml"), true, {"adminApi"}, {}},
    };
    // clang-format on
    return table;
}

const QString& Router::placeholderPage() {
    static const QString page = qmlPage("App", "PlaceholderPage.qml");
    return page;
}

const Router::Route* Router::Entry::route() const {
    // A match of -1 (no route) has no route.
    return match.route < 0 ? nullptr : &routes().at(match.route);
}

QUrl Router::Entry::pageUrl() const {
    // A file pushed with pushPage wins; then the route's page; an unmatched path shows the
    // placeholder.
    if (!page.isEmpty())
        return page;
    const Route* r = route();
    return QUrl(r && !r->page.isEmpty() ? r->page : placeholderPage());
}

// Segment counts must be equal and ":" segments match anything. "/admin/tickets/42" fails
// "/admin/clients/:id" on "tickets" and matches "/admin/tickets/:id" with parameter 42;
// "/admin/tickets/abc" matches with parameter 0.
Router::Match Router::match(const QString& location) {
    const QStringList segments = pathOf(location).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QList<Route>& table = routes();
    for (int i = 0; i < table.size(); ++i) {
        const QStringList pattern = table[i].pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (pattern.size() != segments.size())
            continue;
        Match found{i, 0};
        bool matches = true;
        for (int s = 0; s < pattern.size() && matches; ++s) {
            if (pattern[s].startsWith(QLatin1Char(':')))
                found.parameter = parseParameter(segments[s]);
            else
                matches = pattern[s] == segments[s];
        }
        if (matches)
            return found;
    }
    return {};
}

// Legal pages are open while the status is Unknown or Unauthenticated; every other path goes to
// the splash or the login page. Once authenticated, login and splash lead home, as do admin paths
// for non-admins. E.g. "/" while Unauthenticated gives "/login".
std::optional<QString> Router::redirect(const QString& path, Status status, bool isAdmin) {
    const bool legal = isUnder(path, QLatin1String("/legal/"));
    switch (status) {
    case Status::Unknown:
        if (path == QLatin1String("/splash") || legal)
            return std::nullopt;
        return QStringLiteral("/splash");
    case Status::Unauthenticated:
        if (path == QLatin1String("/login") || legal)
            return std::nullopt;
        return QStringLiteral("/login");
    case Status::Authenticated:
        if (path == QLatin1String("/login") || path == QLatin1String("/splash"))
            return QStringLiteral("/home");
        if (isUnder(path, QLatin1String("/admin")) && !isAdmin)
            return QStringLiteral("/home");
        return std::nullopt;
    }
    // Reached only for a status value outside the three cases.
    return std::nullopt;
}

qint64 Router::parseParameter(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // "abc" gives 0; "-5" reads as -5.
    return ok ? value : 0;
}

Router::Router(SessionSource source, QObject* parent) : Navigator(parent), m_session(std::move(source)) {
    // The first location is redirected by the session state at construction, e.g. "/splash" while
    // the status is Unknown.
    go(QStringLiteral("/"));
}

Router::~Router() {
    // Every entry still on the stack finishes its promise, so futures from push complete.
    for (Entry& entry : m_stack)
        _finish(entry);
}

QString Router::currentPath() const {
    return m_stack.isEmpty() ? QString() : m_stack.constLast().path;
}

QString Router::_redirected(const QString& location) const {
    const SessionState session = m_session();
    QString current = location;
    // A redirect target is itself checked again; the rules settle within two steps.
    for (int step = 0; step < 5; ++step) {
        // Stops on no redirect or a target with the same path. A non-admin on "/admin" goes to
        // "/home", which needs no redirect, so one step is taken.
        const std::optional<QString> target = redirect(pathOf(current), session.status, session.isAdmin);
        if (!target || pathOf(*target) == pathOf(current))
            break;
        current = *target;
    }
    return current;
}

Router::Entry Router::_entry(const QString& location) {
    Entry entry;
    // Keys start at 1 and only grow, so no two entries of this router share one.
    entry.key = m_nextKey++;
    entry.location = location;
    entry.path = pathOf(location);
    entry.match = match(entry.path);
    entry.popped = std::make_shared<QPromise<void>>();
    // Started, so the future returned by push stays running until _finish.
    entry.popped->start();
    return entry;
}

void Router::_finish(Entry& entry) {
    // The reset makes a second call on the same entry do nothing.
    if (entry.popped) {
        entry.popped->finish();
        entry.popped.reset();
    }
}

void Router::go(const QString& location) {
    const QString target = _redirected(location);
    // The same single location again: keep the page as it is.
    if (m_stack.size() == 1 && m_stack.first().location == target)
        return;
    QList<Entry> old = std::move(m_stack);
    m_stack.clear();
    // A page that stays at the bottom keeps its state.
    if (!old.isEmpty() && old.first().location == target)
        m_stack.append(old.takeFirst());
    else
        m_stack.append(_entry(target));
    emit stackChanged();
    emit locationChanged();
    // Finished after the new stack is announced, so futures complete only once the new stack is in
    // place.
    for (Entry& entry : old)
        _finish(entry);
}

QFuture<void> Router::push(const QString& location) {
    Entry entry = _entry(_redirected(location));
    // Taken before the entry is moved into the stack.
    QFuture<void> popped = entry.popped->future();
    m_stack.append(std::move(entry));
    emit stackChanged();
    emit locationChanged();
    return popped;
}

void Router::pushPage(const QUrl& page, const QVariantMap& properties) {
    // Keeps the current location, so the shell and the redirect see the page it was pushed from.
    Entry entry = _entry(m_stack.isEmpty() ? QStringLiteral("/") : m_stack.constLast().location);
    entry.page = page;
    entry.properties = properties;
    m_stack.append(std::move(entry));
    emit stackChanged();
    emit locationChanged();
}

void Router::pop() {
    // The bottom page is never popped.
    if (m_stack.size() < 2)
        return;
    Entry top = m_stack.takeLast();
    emit stackChanged();
    emit locationChanged();
    _finish(top);
}

void Router::refresh() {
    const SessionState session = m_session();
    // Checked from the bottom up. go replaces the whole stack, so the loop stops there; e.g. after
    // logout, a bottom "/home" leads to go("/login").
    for (const Entry& entry : std::as_const(m_stack)) {
        if (const auto target = redirect(entry.path, session.status, session.isAdmin)) {
            go(*target);
            return;
        }
    }
}

} // namespace zorvan
