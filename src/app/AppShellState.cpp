/*
 * Maps the navigator's current path to a shell destination index and turns a destination selection
 * into navigation. The instance listens to its navigator's locationChanged, so currentIndex is
 * announced again after every move. The static selectDestination lets callers that hold only a
 * navigator use the same rule.
 */
#include "AppShellState.h"

#include "shared/bridges/Navigator.h"

namespace zorvan {

namespace {
// Matches whole segments only: prefix "/admin" matches "/admin" and "/admin/traffic" but not
// "/adminx".
bool isAtOrUnder(const QString& path, const QString& prefix) {
    return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
}
} // namespace

AppShellState::AppShellState(QObject* parent) : QObject(parent) {}

void AppShellState::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    // The old navigator's location changes must stop reaching this object, or they would keep
    // announcing an index it no longer reads.
    if (m_navigator)
        disconnect(m_navigator, nullptr, this, nullptr);
    m_navigator = navigator;
    if (navigator)
        connect(navigator, &Navigator::locationChanged, this, &AppShellState::currentIndexChanged);
    emit navigatorChanged();
    // The index depends on the navigator, so it is announced again even when the new one is null.
    emit currentIndexChanged();
}

int AppShellState::currentIndex() const {
    return _currentIndex(m_navigator ? m_navigator->currentPath() : QString());
}

int AppShellState::_currentIndex(const QString& path) {
    const auto& destinations = ShellDestinationModel::destinations();
    for (int i = 0; i < destinations.size(); ++i)
        if (isAtOrUnder(path, destinations[i].path))
            return i;
    // Paths outside every destination borrow one, e.g. "/logs/today" marks index 1; destinations
    // are checked first. An unmatched or empty path gives 0.
    static const QList<std::pair<QString, int>> related = {
        {"/subscription", 0},
        {"/logs", 1},
        {"/devices", 4},
        {"/admin", 3},
    };
    for (const auto& [prefix, index] : related)
        if (isAtOrUnder(path, prefix))
            return index;
    return 0;
}

void AppShellState::_onDestinationSelected(int index) {
    selectDestination(m_navigator, index);
}

void AppShellState::selectDestination(Navigator* navigator, int index) {
    const auto& destinations = ShellDestinationModel::destinations();
    if (!navigator || index < 0 || index >= destinations.size())
        return;
    const QString& path = destinations[index].path;
    // Selecting the destination already shown does not navigate again.
    if (navigator->currentPath() == path)
        return;
    navigator->go(path);
}

} // namespace zorvan
