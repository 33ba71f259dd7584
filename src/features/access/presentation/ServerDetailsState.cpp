/*
 * Holds one location's details page. The server, title, current flag and link values are fixed at
 * construction. Only the mode and the technical section can change, and each emits changed when it
 * does.
 */
#include "ServerDetailsState.h"

#include "AccessLabels.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

ServerDetailsState::ServerDetailsState(AccessServerInfo server, QString title, bool current, bool manualMode,
                                       QObject* parent)
    : PageState(false, parent), m_server(std::move(server)), m_title(std::move(title)), m_current(current),
      m_hasLink(!AccessLabels::isBlank(m_server.manualUrl)),
      m_linkText(AppFormatters::fallback(m_server.manualUrl)), m_manualMode(manualMode) {}

QString ServerDetailsState::availabilityBadge() const {
    return m_server.enabled ? QStringLiteral("Доступна") : QStringLiteral("Недоступна");
}

bool ServerDetailsState::hasCountryCode() const {
    return !AccessLabels::isBlank(m_server.countryCode);
}

QString ServerDetailsState::locationText() const {
    return AccessLabels::serverSubtitle(m_server);
}

QString ServerDetailsState::domainText() const {
    return AppFormatters::fallback(m_server.domain);
}

QString ServerDetailsState::modeText() const {
    return m_manualMode ? QStringLiteral("Сейчас активен ручной режим")
                        : QStringLiteral("Сейчас активен умный режим");
}

QString ServerDetailsState::selectLabel() const {
    return m_current ? QStringLiteral("Локация выбрана") : QStringLiteral("Выбрать локацию");
}

void ServerDetailsState::setManualMode(bool manual) {
    // Setting the same mode emits nothing, so bindings are not re-evaluated without a change.
    if (manual == m_manualMode)
        return;
    m_manualMode = manual;
    emit changed();
}

void ServerDetailsState::toggleTechnical() {
    // Each call flips the section, so two calls in a row restore the previous state.
    m_technicalExpanded = !m_technicalExpanded;
    emit changed();
}

} // namespace zorvan
