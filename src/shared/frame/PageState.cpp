/*
 * Implements the shared frame of page state. The dependency setters emit dependenciesChanged only
 * on a real change, and look is derived from content, loading and error text. A LoadTicket carries
 * the serial from ++m_latestLoad. Any later _beginLoad or _failLoad raises the counter, so an
 * older ticket's finish returns false and leaves the page alone. An ActionTicket holds the busy
 * flag or one running kind and releases it in its destructor. Both tickets reach the page through
 * QPointer, so a closed page is never touched.
 */
#include "PageState.h"

#include "core/api/ErrorMessages.h"
#include "core/platform/MessageHost.h"

#include <utility>

namespace zorvan {

PageState::PageState(bool loadsAtStart, QObject* parent) : QObject(parent), m_loading(loadsAtStart) {}

PageState::~PageState() = default;

void PageState::setPlatform(PlatformServices* platform) {
    if (m_platform == platform)
        return;
    m_platform = platform;
    emit dependenciesChanged();
}

void PageState::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    m_navigator = navigator;
    emit dependenciesChanged();
}

void PageState::setApiHandle(ServiceHandle* handle) {
    if (m_apiHandle == handle)
        return;
    m_apiHandle = handle;
    emit dependenciesChanged();
}

PageState::Look PageState::look() const {
    // Content wins over loading and error: a page with rows whose reload fails still shows
    // Content.
    if (_hasContent())
        return _isEmpty() ? Look::Empty : Look::Content;
    if (m_loading)
        return Look::Loading;
    if (!m_errorText.isEmpty())
        return Look::Failed;
    return Look::Empty;
}

void PageState::refresh() {
    if (refreshEnabled())
        _refresh();
}

void PageState::start() {
    // Runs _start at most once, whether componentComplete or a test calls it first.
    if (m_started)
        return;
    m_started = true;
    _start();
}

void PageState::_showLoadOf(bool loading, const QString& errorText) {
    if (m_loading == loading && m_errorText == errorText)
        return;
    m_loading = loading;
    m_errorText = errorText;
    emit changed();
}

PageState::LoadTicket PageState::_beginLoad(EarlierError earlier) {
    m_loading = true;
    if (earlier == EarlierError::Cleared)
        m_errorText.clear();
    emit changed();
    // Pre-increment: the first load gets serial 1. With Kept, the old error stays shown until
    // finish clears it on success.
    return LoadTicket(this, ++m_latestLoad, earlier == EarlierError::Kept);
}

void PageState::_failLoad(const QString& text) {
    // Raising the serial makes any load still running stale, so its late answer cannot overwrite
    // this failure.
    ++m_latestLoad;
    m_loading = false;
    m_errorText = text;
    emit changed();
}

PageState::LoadTicket::LoadTicket(LoadTicket&& other) noexcept
    : m_page(std::move(other.m_page)), m_serial(other.m_serial), m_clearsError(other.m_clearsError),
      m_finished(other.m_finished) {
    // The moved-from ticket counts as finished, so its destructor does not reset loading.
    other.m_finished = true;
}

PageState::LoadTicket::~LoadTicket() {
    // A load left without an answer (its coroutine was dropped) does not keep the page loading.
    if (!m_finished && current()) {
        m_page->m_loading = false;
        emit m_page->changed();
    }
}

bool PageState::LoadTicket::current() const {
    return m_page && m_page->m_latestLoad == m_serial;
}

bool PageState::LoadTicket::finish(const std::exception_ptr& failure, const QString& fallback) {
    m_finished = true;
    // A stale or closed-page ticket changes nothing, not even the loading flag.
    if (!current())
        return false;
    PageState& page = *m_page;
    page.m_loading = false;
    if (failure) {
        page.m_errorText = extractApiErrorMessage(failure, fallback);
        emit page.changed();
        return false;
    }
    if (m_clearsError)
        page.m_errorText.clear();
    // The page emits `changed` once it has applied the answer.
    return true;
}

PageState::ActionTicket PageState::_beginAction() {
    // The exclusive form refuses whenever anything runs, kinded actions included.
    if (m_busy)
        return {};
    _setBusy(true);
    return ActionTicket(this);
}

PageState::ActionTicket PageState::_beginAction(int kind) {
    // Busy with no kinds means an exclusive action holds the page. Example: with kind 2 running,
    // kind 3 starts, but a second kind 2 is dropped.
    const bool exclusiveRunning = m_busy && m_runningKinds.isEmpty();
    if (exclusiveRunning || m_runningKinds.contains(kind))
        return {};
    m_runningKinds.insert(kind);
    m_busy = true;
    emit changed();
    return ActionTicket(this, kind);
}

PageState::ActionTicket::ActionTicket(ActionTicket&& other) noexcept
    : m_page(std::move(other.m_page)), m_held(std::exchange(other.m_held, false)), m_kind(other.m_kind) {}

PageState::ActionTicket::~ActionTicket() {
    if (!m_held || !m_page)
        return;
    if (m_kind < 0) {
        m_page->_setBusy(false);
        return;
    }
    PageState& page = *m_page;
    page.m_runningKinds.remove(m_kind);
    // Busy stays true while other kinds still run.
    page.m_busy = !page.m_runningKinds.isEmpty();
    emit page.changed();
}

QCoro::Task<bool> PageState::_runAction(Request request, QString fallback, QString done, AfterAction after) {
    ActionTicket action = _beginAction();
    if (!action)
        co_return false;
    std::exception_ptr failure;
    try {
        co_await request();
    } catch (...) {
        failure = std::current_exception();
    }
    // The page closed during the request, so nothing is shown.
    if (!action.alive())
        co_return false;
    if (failure) {
        _showMessage(extractApiErrorMessage(failure, fallback));
        co_return false;
    }
    if (!done.isEmpty())
        _showMessage(done);
    // The reload is awaited while the ticket is still held, so busy lasts until it finishes. The
    // result checks alive again because the page may close meanwhile.
    if (after == AfterAction::Reload)
        co_await _load();
    co_return action.alive();
}

void PageState::_showMessage(const QString& text) const {
    // Without platform services or a message host, the message is silently skipped.
    if (m_platform && m_platform->messages())
        m_platform->messages()->showMessage(text);
}

void PageState::_go(const QString& path) const {
    if (m_navigator)
        m_navigator->go(path);
}

void PageState::_push(const QString& path) const {
    if (m_navigator)
        m_navigator->pushPath(path);
}

void PageState::_setErrorText(const QString& text) {
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit changed();
}

void PageState::_setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

} // namespace zorvan
