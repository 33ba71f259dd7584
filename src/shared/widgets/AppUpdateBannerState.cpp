/*
 * Holds the known update and, once the QML component is complete, watches the platform lifecycle
 * so each resume runs a check. Before componentComplete, setPlatform only stores the platform.
 * _check just counts and never fills m_update, so hasUpdate stays false, updateText stays empty,
 * and download returns early.
 */
#include "AppUpdateBannerState.h"

#include "core/platform/AppLifecycle.h"
#include "core/platform/UrlOpener.h"
#include "shared/bridges/PlatformServices.h"

#include <QCoroTask>

namespace zorvan {

AppUpdateBannerState::AppUpdateBannerState(QObject* parent) : QObject(parent) {}

void AppUpdateBannerState::setPlatform(PlatformServices* platform) {
    if (m_platform == platform)
        return;
    m_platform = platform;
    // Before completion the lifecycle is not observed yet; componentComplete connects it and runs
    // the first check.
    if (m_complete)
        _observe(platform ? platform->lifecycle() : nullptr);
    emit platformChanged();
}

QString AppUpdateBannerState::updateText() const {
    return m_update ? QStringLiteral("Доступен Zorvan ") + m_update->version : QString();
}

void AppUpdateBannerState::componentComplete() {
    m_complete = true;
    _observe(m_platform ? m_platform->lifecycle() : nullptr);
    _check();
}

void AppUpdateBannerState::_observe(AppLifecycle* lifecycle) {
    // The same lifecycle keeps its connection. Otherwise the old connection is cut first, so at
    // most one resumed connection exists.
    if (m_observed == lifecycle)
        return;
    disconnect(m_resumed);
    m_observed = lifecycle;
    if (lifecycle)
        m_resumed = connect(lifecycle, &AppLifecycle::resumed, this, &AppUpdateBannerState::_check);
}

void AppUpdateBannerState::_check() {
    // No update source in this edition: the known update stays absent.
    ++m_checks;
}

void AppUpdateBannerState::download() {
    if (!m_update || !m_platform || !m_platform->urlOpener())
        return;
    // The coroutine lambda takes the opener and its own copy of the address. Its task is started
    // but not awaited, and any failure is swallowed inside it.
    [](UrlOpener* opener, QUrl url) -> QCoro::Task<> {
        try {
            co_await opener->open(std::move(url));
        } catch (...) {
        }
    }(m_platform->urlOpener(), m_update->downloadUrl);
}

} // namespace zorvan
