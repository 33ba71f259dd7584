/*
 * Provides what the admin pages share. Dependency setters emit dependenciesChanged only on a real
 * change. start loads once, and it is called from componentComplete. Loads are bracketed by
 * _beginLoad and _endLoad. _runAction wraps an action in the busy flag, reports either failure or
 * success, and reloads after success.
 */
#include "AdminPageState.h"

#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"
#include "core/platform/MessageHost.h"

#include <stdexcept>

namespace zorvan {

AdminPageState::AdminPageState(bool loading, QObject* parent) : QObject(parent), m_loading(loading) {}

void AdminPageState::setAdminApiHandle(ServiceHandle* handle) {
    if (m_adminApiHandle == handle)
        return;
    m_adminApiHandle = handle;
    // The typed API is derived from the handle, and a null handle clears it.
    m_api = handle ? handle->as<AdminApi>() : nullptr;
    emit dependenciesChanged();
}

void AdminPageState::setPlatform(PlatformServices* platform) {
    if (m_platform == platform)
        return;
    m_platform = platform;
    emit dependenciesChanged();
}

void AdminPageState::start() {
    // Later calls, such as a repeated componentComplete, do not load again.
    if (m_started)
        return;
    m_started = true;
    load();
}

AdminApi& AdminPageState::_requireApi() const {
    // The throw happens inside a request, so it surfaces in the caller's catch as a failed
    // request.
    if (!m_api)
        throw std::logic_error("the page has no admin API");
    return *m_api;
}

void AdminPageState::_showMessage(const QString& text) {
    // Without platform services or a message host, the message is silently dropped.
    if (m_platform && m_platform->messages())
        m_platform->messages()->showMessage(text);
}

void AdminPageState::_setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

void AdminPageState::_beginLoad() {
    m_loading = true;
    m_errorText.clear();
    emit changed();
}

void AdminPageState::_endLoad(const std::exception_ptr& failure, const QString& fallback) {
    // Error text is only set here, and clearing it is left to _beginLoad, so the two are called as
    // a pair.
    if (failure)
        m_errorText = extractApiErrorMessage(failure, fallback);
    m_loading = false;
    emit changed();
}

QCoro::Task<> AdminPageState::_runAction(std::function<QCoro::Task<>()> request, QString fallback,
                                         QString done) {
    QPointer<AdminPageState> self(this);
    _setBusy(true);
    std::exception_ptr failure;
    try {
        co_await request();
    } catch (...) {
        failure = std::current_exception();
    }
    // If the page was destroyed during the request, nothing more runs, not even the busy reset.
    if (!self)
        co_return;
    if (failure) {
        _showMessage(extractApiErrorMessage(failure, fallback));
    } else {
        // An empty `done` means a successful action shows no message.
        if (!done.isEmpty())
            _showMessage(done);
        // The reload is awaited while still busy, so actions stay disabled until fresh data
        // arrives.
        co_await _load();
    }
    // The guard is checked again because the page may be destroyed during the reload.
    if (self)
        _setBusy(false);
}

} // namespace zorvan
