#include "AdminClientsScreenState.h"

#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"

#include <QCoroFuture>

namespace zorvan {

AdminClientsScreenState::AdminClientsScreenState(QObject* parent)
    : QObject(parent), m_rows(new AdminClientListModel(this)) {
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(searchDelay);
    connect(&m_searchTimer, &QTimer::timeout, this, &AdminClientsScreenState::load);
}

AdminClientsScreenState::~AdminClientsScreenState() = default;

void AdminClientsScreenState::setAdminApiHandle(ServiceHandle* handle) {
    if (m_adminApiHandle == handle)
        return;
    m_adminApiHandle = handle;
    m_api = handle ? handle->as<AdminApi>() : nullptr;
    emit dependenciesChanged();
}

void AdminClientsScreenState::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    m_navigator = navigator;
    emit dependenciesChanged();
}

AdminClientsScreenState::ListLook AdminClientsScreenState::look() const {
    if (m_rows->count() > 0)
        return ListLook::List;
    if (m_loading)
        return ListLook::Progress;
    if (!m_errorText.isEmpty())
        return ListLook::Error;
    return ListLook::Empty;
}

void AdminClientsScreenState::start() {
    if (m_started)
        return;
    m_started = true;
    load();
}

void AdminClientsScreenState::_onSearchChanged(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    m_searchTimer.start();
}

void AdminClientsScreenState::clearSearch() {
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        emit searchTextChanged();
    }
    load();
}

QCoro::Task<> AdminClientsScreenState::_load() {
    QPointer<AdminClientsScreenState> self(this);
    const quint64 serial = ++m_latestLoad;
    m_loading = true;
    m_errorText.clear();
    emit changed();
    const QString fallback = QStringLiteral("Не удалось загрузить клиентов");
    if (!m_api) {
        m_loading = false;
        m_errorText = fallback;
        emit changed();
        co_return;
    }
    std::exception_ptr failure;
    try {
        QList<AdminClientRow> rows = co_await m_api->listClients(m_searchText);
        // A load started later owns the list now.
        if (!self || serial != m_latestLoad)
            co_return;
        m_rows->setRows(std::move(rows));
        m_loading = false;
        emit changed();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || serial != m_latestLoad)
        co_return;
    m_errorText = extractApiErrorMessage(failure, fallback);
    m_loading = false;
    emit changed();
}

QCoro::Task<> AdminClientsScreenState::_openClient(int row) {
    if (row < 0 || row >= m_rows->count() || !m_navigator)
        co_return;
    QPointer<AdminClientsScreenState> self(this);
    const qint64 id = m_rows->rows().at(row).id;
    co_await m_navigator->pushAndWait(QStringLiteral("/admin/clients/") + QString::number(id));
    if (self)
        load();
}

} // namespace zorvan
