#pragma once

#include "core/session/SessionController.h"
#include "shared/bridges/Navigator.h"

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace zorvan {

// The window's navigation: the route table, the redirect rules that follow the session, and a stack
// of locations (go replaces it, push adds on top, pop removes the top). Only the rules live here;
// RouterView draws the stack.
class Router : public zorvan::Navigator { // qualified for the QML type registrar
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by AppServices")
public:
    struct Route {
        QString pattern;      // "/admin/clients/:id"
        QString page;         // the page's QML file
        bool inShell = false; // drawn inside the navigation shell
        QStringList inputs;   // the process-wide objects the page receives, by property name
        QString parameter;    // the property that receives the ":id" value
    };

    struct Match {
        int route = -1; // -1: no route for the path
        qint64 parameter = 0;
    };

    struct SessionState {
        SessionController::Status status = SessionController::Status::Unknown;
        bool isAdmin = false;
    };

    // One page on the stack. The key stays the same for as long as the page lives.
    struct Entry {
        quint64 key = 0;
        QString location; // as navigated to, query included
        QString path;     // the matched location: without the query
        Match match;
        std::shared_ptr<QPromise<void>> popped;
        // A page pushed without a route of its own: its file and initial properties.
        QUrl page;
        QVariantMap properties;

        const Route* route() const;
        bool inShell() const { return route() && route()->inShell; }
        QUrl pageUrl() const;
    };

    using SessionSource = std::function<SessionState()>;

    // The session state comes from `source`; whoever owns the session calls refresh() after each change
    // (AppServices wires that to SessionController::changed).
    explicit Router(SessionSource source, QObject* parent = nullptr);
    ~Router() override;

    static const QList<Route>& routes();
    static const QString& placeholderPage();
    static Match match(const QString& path);
    // The redirect rules. `path` is the matched location (no query).
    static std::optional<QString> redirect(const QString& path, SessionController::Status status,
                                           bool isAdmin);
    // A path parameter as a decimal integer; 0 when it cannot be read.
    static qint64 parseParameter(const QString& text);

    QString currentPath() const override;
    bool canPop() const override { return m_stack.size() > 1; }
    const QList<Entry>& stack() const { return m_stack; }

    void go(const QString& location) override;
    void pushPath(const QString& location) override { push(location); }
    // Finishes when the pushed page leaves the stack (popped, or replaced by a go).
    QFuture<void> push(const QString& location);
    QFuture<void> pushAndWait(const QString& location) override { return push(location); }
    void pop() override;
    void pushPage(const QUrl& page, const QVariantMap& properties) override;

    // Evaluates the redirect for the pages on the stack again; moves when one of them is no longer allowed.
    Q_INVOKABLE void refresh();

signals:
    void stackChanged();

private:
    QString _redirected(const QString& location) const;
    Entry _entry(const QString& location);
    void _finish(Entry& entry);

    SessionSource m_session;
    QList<Entry> m_stack;
    quint64 m_nextKey = 1;
};

} // namespace zorvan
