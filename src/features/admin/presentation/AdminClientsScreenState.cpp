/*
 * Backs the clients list screen. Edits to the search field restart a single-shot timer, and its
 * timeout calls load. Enter and clearing the field call load at once. Each load sends the search
 * text as it was at its start and replaces all rows with the answer. Opening a client pushes its
 * page and reloads the list once that page returns.
 */
#include "AdminClientsScreenState.h"

#include "AdminRequest.h"

#include <QPointer>

namespace zorvan {

AdminClientsScreenState::AdminClientsScreenState(QObject* parent)
    : PageState(true, parent), m_rows(new AdminClientListModel(this)) {
    // Because the timer is single-shot and restarted on each edit, typing a word gives one load
    // 450 ms after the last keystroke.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(searchDelay);
    connect(&m_searchTimer, &QTimer::timeout, this, &AdminClientsScreenState::load);
}

AdminClientsScreenState::~AdminClientsScreenState() = default;

void AdminClientsScreenState::_onSearchChanged(const QString& text) {
    // Writing back the same text emits nothing and does not restart the timer.
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    m_searchTimer.start();
}

void AdminClientsScreenState::clearSearch() {
    // The signal fires only when there was text, but the load always runs.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        emit searchTextChanged();
    }
    load();
}

QCoro::Task<> AdminClientsScreenState::_load() {
    AdminApi* api = _api<AdminApi>();
    // The text is copied, so the request uses the text at load start even if the field changes
    // while it runs.
    const QString search = m_searchText;
    return _loadAnswer<QList<AdminClientRow>>(
        [api, search] { return requireAdminApi(api).listClients(search); },
        QStringLiteral("Не удалось загрузить клиентов"),
        [this](QList<AdminClientRow>&& rows) { m_rows->setRows(std::move(rows)); });
}

QCoro::Task<> AdminClientsScreenState::_openClient(int row) {
    // An out-of-range row or a missing navigator does nothing.
    if (row < 0 || row >= m_rows->count() || !navigator())
        co_return;
    // The screen may be destroyed while the client page is open, so the reload checks this guard.
    QPointer<AdminClientsScreenState> self(this);
    // The id is read before the await, because a reload could replace the rows meanwhile.
    const qint64 id = m_rows->rows().at(row).id;
    co_await navigator()->pushAndWait(QStringLiteral("/admin/clients/") + QString::number(id));
    if (self)
        load();
}

} // namespace zorvan
