#pragma once

#include "shared/bridges/Navigator.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/bridges/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace zorvan {

// What every page's state stands on: the desktop facilities and the navigator it gets from its route,
// the API it talks to, what its body shows (`look`), and the frames of a load and of an action with the
// rules that hold on every page:
// - a refresh (F5, Ctrl+R, pulling the body, the refresh button) does nothing while the page says its
//   refresh is disabled;
// - a load's answer is applied only if it is the newest load started and the page is still open;
// - a second action while one runs is dropped;
// - an answer that arrives after the page has closed changes nothing and shows nothing.
// A page loads once when it is built (QML calls componentComplete; tests call start()).
// A page derives from it as `public zorvan::PageState`: the QML type registrar does not resolve a
// base class named without its namespace, and qmllint would then not know the page's inherited
// properties.
class PageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("the base of every page's state")
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::Navigator* navigator READ navigator WRITE setNavigator NOTIFY dependenciesChanged)
    Q_PROPERTY(Look look READ look NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool refreshEnabled READ refreshEnabled NOTIFY changed)
public:
    // What the page's body shows: a progress circle while the first load runs, its content, the text of
    // an empty answer, or the failure of its last load with nothing else to show.
    enum class Look { Loading, Content, Empty, Failed };
    Q_ENUM(Look)

    ~PageState() override;

    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);
    Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);
    // The page's API, carried through QML in a handle; pages name the property after the API.
    ServiceHandle* apiHandle() const { return m_apiHandle; }
    void setApiHandle(ServiceHandle* handle);
    // For tests and C++ callers: the API itself.
    template <class Api> void setApi(Api* api) {
        m_ownHandle = api ? std::make_unique<ServiceHandle>(api) : nullptr;
        setApiHandle(m_ownHandle.get());
    }

    Look look() const;
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    bool hasError() const { return !m_errorText.isEmpty(); }
    // False while the page's refresh button would be disabled.
    virtual bool refreshEnabled() const { return true; }

    // Starts a load (the first load, a retry).
    Q_INVOKABLE void load() { _load(); }
    // F5, Ctrl+R, pulling the body down, the refresh button.
    Q_INVOKABLE void refresh();
    virtual QCoro::Task<> _load() { co_return; }
    // What a refresh does when it is enabled; the default loads (a retry always just loads).
    virtual QCoro::Task<> _refresh() { return _load(); }

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void changed();

protected:
    // One load. Whoever started it awaits the answer, then asks finish() whether to apply it.
    class LoadTicket {
    public:
        LoadTicket(PageState* page, quint64 serial, bool clearsError = false)
            : m_page(page), m_serial(serial), m_clearsError(clearsError) {}
        LoadTicket(LoadTicket&& other) noexcept;
        LoadTicket& operator=(LoadTicket&&) = delete;
        ~LoadTicket();
        // True while the page is open and no later load has started.
        bool current() const;
        // Ends the load: on failure the error text from `failure` (the service's text, else
        // `fallback`). True when the answer is to be applied: the load succeeded and is current. Never
        // touches a closed page.
        bool finish(const std::exception_ptr& failure, const QString& fallback);

    private:
        QPointer<PageState> m_page;
        quint64 m_serial;
        bool m_clearsError;
        bool m_finished = false;
    };

    // One action; empty when another is running (the new one is then dropped).
    class ActionTicket {
    public:
        ActionTicket() = default;
        explicit ActionTicket(PageState* page, int kind = -1) : m_page(page), m_held(true), m_kind(kind) {}
        ActionTicket(ActionTicket&& other) noexcept;
        ActionTicket& operator=(ActionTicket&&) = delete;
        ~ActionTicket();
        explicit operator bool() const { return m_held; }
        // True while the page is open: only then may the action's answer touch it.
        bool alive() const { return m_held && m_page; }

    private:
        QPointer<PageState> m_page;
        bool m_held = false;
        int m_kind = -1;
    };

    enum class AfterAction { Reload, Stay };
    // What a load does with the error of the one before: clears it as it starts, or keeps it shown
    // until its own answer (a success clears it then).
    enum class EarlierError { Cleared, Kept };

    PageState(bool loadsAtStart, QObject* parent);

    template <class Api> Api* _api() const { return m_apiHandle ? m_apiHandle->as<Api>() : nullptr; }
    // Whether the body has something to show of its own (rows, a loaded record).
    virtual bool _hasContent() const { return false; }
    virtual bool _isEmpty() const { return false; }
    // Called once, on start; the default loads.
    virtual void _start() { load(); }

    // Whether start() has run: for a page whose first load waits for a dependency that may come later.
    bool _started() const { return m_started; }
    // Holds `source`, an object whose state the page shows (a controller): from now on each `notify` of
    // it runs `onChange`, which also runs once now, after dependenciesChanged. The one held before is no
    // longer followed. False when `source` was held already.
    template <class Source, class Signal, class OnChange>
    bool _follow(QPointer<Source>& held, Source* source, Signal notify, OnChange onChange) {
        if (!_hold(held, source))
            return false;
        if (source)
            connect(source, notify, this, onChange);
        onChange();
        return true;
    }
    // The same, where a notification of `source` only changes the page.
    template <class Source, class Signal>
    bool _follow(QPointer<Source>& held, Source* source, Signal notify) {
        return _follow(held, source, notify, [this] { emit changed(); });
    }
    // Holds `source` without following it.
    template <class Source> bool _hold(QPointer<Source>& held, Source* source) {
        if (held == source)
            return false;
        if (held)
            disconnect(held, nullptr, this, nullptr);
        held = source;
        emit dependenciesChanged();
        return true;
    }
    // For a page whose loads another object runs (a controller that pages share): shows that object's
    // loading flag and error text as the page's own. Such a page starts no load frame of its own.
    void _showLoadOf(bool loading, const QString& errorText);

    // Before a load: the loading flag set and the error text cleared; a load started earlier is no
    // longer current.
    LoadTicket _beginLoad(EarlierError earlier = EarlierError::Cleared);
    // A load of one request through the load frame: `apply` gets the answer only when it is to be
    // applied (the newest load, the page open), and `changed` follows. A request that throws at once
    // (no API) fails with `fallback` like any other.
    template <class Answer>
    QCoro::Task<> _loadAnswer(std::function<QCoro::Task<Answer>()> request, QString fallback,
                              std::function<void(Answer&&)> apply) {
        LoadTicket load = _beginLoad();
        std::optional<Answer> answer;
        std::exception_ptr failure;
        try {
            answer = co_await request();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!load.finish(failure, fallback))
            co_return;
        apply(std::move(*answer));
        emit changed();
    }
    // A load that cannot start (no API): its failure shown at once.
    void _failLoad(const QString& text);
    ActionTicket _beginAction();
    // An action of one `kind` (0 and up) on a page whose actions of different kinds run side by side:
    // dropped only while another of its kind, or an action without a kind, runs. `busy` while any runs.
    ActionTicket _beginAction(int kind);
    bool _actionRunning(int kind) const { return m_runningKinds.contains(kind); }
    // An action that changes the service's data: busy meanwhile; on success the message `done` (if
    // any) and, unless told otherwise, a reload (awaited); on failure one message with the service's
    // text or `fallback`. True when it succeeded and the page is still open.
    using Request = std::function<QCoro::Task<>()>;
    QCoro::Task<bool> _runAction(Request request, QString fallback, QString done = {},
                                 AfterAction after = AfterAction::Reload);

    void _showMessage(const QString& text) const;
    void _go(const QString& path) const;
    void _push(const QString& path) const;
    void _setErrorText(const QString& text);
    void _setBusy(bool busy);

private:
    QPointer<PlatformServices> m_platform;
    QPointer<Navigator> m_navigator;
    QPointer<ServiceHandle> m_apiHandle;
    std::unique_ptr<ServiceHandle> m_ownHandle;
    QString m_errorText;
    QSet<int> m_runningKinds;
    quint64 m_latestLoad = 0;
    bool m_loading;
    bool m_busy = false;
    bool m_started = false;
};

} // namespace zorvan
