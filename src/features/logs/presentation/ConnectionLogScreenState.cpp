/*
 * Backs the connection log page: it exposes the controller's log model, judges emptiness from the
 * log count, maps levels to icons and colours, and forwards copy, clear and the test actions to
 * the controller. Changes reach the page both through the controller's changed signal and through
 * the log model's countChanged, relayed as changed. Clear and the tests do nothing without a
 * controller.
 */
#include "ConnectionLogScreenState.h"

#include "core/platform/Clipboard.h"
#include "core/platform/MessageHost.h"
#include "shared/widgets/Theme.h"

namespace zorvan {

namespace {
// The warning colour of the log: a plain orange, as the theme has no warning role.
const QColor warningOrange(0xFF, 0x98, 0x00);
} // namespace

ConnectionLogScreenState::ConnectionLogScreenState(QObject* parent) : PageState(false, parent) {}

void ConnectionLogScreenState::setConnectionController(ConnectionController* controller) {
    // Links are dropped and made only on a real change of controller, so setting the same
    // controller twice leaves exactly one relay, and every change of the line count re-evaluates
    // isEmpty.
    if (m_connection && m_connection != controller)
        disconnect(m_connection->logModel(), nullptr, this, nullptr);
    // Lines are written before the controller notifies; the enabled rules follow the log itself.
    if (controller && m_connection != controller)
        connect(controller->logModel(), &ConnectionLogModel::countChanged, this, &PageState::changed);
    _follow(m_connection, controller, &ConnectionController::changed);
}

QAbstractItemModel* ConnectionLogScreenState::logModel() const {
    return m_connection ? m_connection->logModel() : nullptr;
}

bool ConnectionLogScreenState::isEmpty() const {
    return !m_connection || m_connection->logCount() == 0;
}

// Any value other than Warning or Error, including one outside the enum, falls through to the info
// icon.
QString ConnectionLogScreenState::levelIcon(int level) {
    switch (ConnectionLogLevel(level)) {
    case ConnectionLogLevel::Warning:
        return QStringLiteral("warning_amber");
    case ConnectionLogLevel::Error:
        return QStringLiteral("error_outline");
    case ConnectionLogLevel::Info:
        break;
    }
    return QStringLiteral("info_outline");
}

QColor ConnectionLogScreenState::levelColor(int level) {
    switch (ConnectionLogLevel(level)) {
    case ConnectionLogLevel::Warning:
        return warningOrange;
    case ConnectionLogLevel::Error:
        return Theme::instance()->error();
    case ConnectionLogLevel::Info:
        break;
    }
    return Theme::instance()->primary();
}

void ConnectionLogScreenState::_copyLogs() {
    // Without a controller the text is empty, and whitespace alone also counts as empty, so both
    // cases show the empty-log message.
    const QString text = m_connection ? m_connection->exportLogs() : QString();
    if (text.trimmed().isEmpty()) {
        _showMessage(QStringLiteral("Журнал пока пуст"));
        return;
    }
    Clipboard* clipboard = platform() ? platform()->clipboard() : nullptr;
    if (!clipboard)
        return; // nothing was copied, so nothing to report
    clipboard->setText(text);
    _showMessage(QStringLiteral("Журнал скопирован"));
}

void ConnectionLogScreenState::clearLogs() {
    if (m_connection)
        m_connection->clearLogs();
}

void ConnectionLogScreenState::testFailure() {
    if (m_connection)
        m_connection->registerHealthFailure(); // the default reason
}

void ConnectionLogScreenState::testRecovery() {
    if (m_connection)
        m_connection->registerHealthSuccess();
}

} // namespace zorvan
