#include "AdminAdminsScreenState.h"

#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"

namespace zorvan {

namespace {
const QString kConfirm = QStringLiteral("confirm");
const QString kCancel = QStringLiteral("cancel");

std::optional<QString> given(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

AdminAdminsScreenState::AdminAdminsScreenState(QObject* parent)
    : QObject(parent), m_admins(new AdminAdminListModel(this)) {}

AdminAdminsScreenState::~AdminAdminsScreenState() = default;

void AdminAdminsScreenState::setAdminApiHandle(ServiceHandle* handle) {
    if (m_adminApiHandle == handle)
        return;
    m_adminApiHandle = handle;
    m_api = handle ? handle->as<AdminApi>() : nullptr;
    emit dependenciesChanged();
}

void AdminAdminsScreenState::setPlatform(PlatformServices* platform) {
    if (m_platform == platform)
        return;
    m_platform = platform;
    emit dependenciesChanged();
}

AdminAdminsScreenState::ListLook AdminAdminsScreenState::look() const {
    if (m_admins->count() > 0)
        return ListLook::List;
    if (m_loading)
        return ListLook::Progress;
    // An empty list shows no text.
    return m_errorText.isEmpty() ? ListLook::List : ListLook::Error;
}

void AdminAdminsScreenState::start() {
    if (m_started)
        return;
    m_started = true;
    load();
}

QCoro::Task<> AdminAdminsScreenState::_load() {
    QPointer<AdminAdminsScreenState> self(this);
    m_loading = true;
    m_errorText.clear();
    emit changed();
    std::exception_ptr failure;
    try {
        if (!m_api)
            throw std::runtime_error("no admin api");
        QList<AdminEntry> admins = co_await m_api->listAdmins();
        if (!self)
            co_return;
        m_admins->setAdmins(std::move(admins));
        m_loading = false;
        emit changed();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_errorText = extractApiErrorMessage(failure, QStringLiteral("Не удалось загрузить администраторов"));
    m_loading = false;
    emit changed();
}

void AdminAdminsScreenState::_showMessage(const QString& text) {
    if (m_platform && m_platform->messages())
        m_platform->messages()->showMessage(text);
}

void AdminAdminsScreenState::_setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

QCoro::Task<> AdminAdminsScreenState::_addAdmin() {
    if (m_busy || !m_platform || !m_platform->dialogs())
        co_return;
    QPointer<AdminAdminsScreenState> self(this);
    DialogRequest request;
    request.title = QStringLiteral("Добавить администратора");
    request.fields = {
        {QStringLiteral("email"),
         QStringLiteral("Email"),
         QStringLiteral("admin@example.com"),
         {},
         DialogField::Input::Email},
        {QStringLiteral("telegram_id"),
         QStringLiteral("Telegram ID"),
         QStringLiteral("необязательно"),
         {},
         DialogField::Input::Number},
        {QStringLiteral("comment"),
         QStringLiteral("Комментарий"),
         QStringLiteral("кто это"),
         {},
         DialogField::Input::Text},
    };
    request.buttons = {{kCancel, QStringLiteral("Отмена"), DialogButton::Role::Normal},
                       {kConfirm, QStringLiteral("Добавить"), DialogButton::Role::Primary}};
    const DialogAnswer answer = co_await m_platform->dialogs()->ask(std::move(request));
    if (!self || !answer.pressed(kConfirm))
        co_return;
    const QString email = answer.values.value(QStringLiteral("email")).trimmed();
    const QString telegramId = answer.values.value(QStringLiteral("telegram_id")).trimmed();
    const QString comment = answer.values.value(QStringLiteral("comment")).trimmed();
    if (email.isEmpty() && telegramId.isEmpty()) {
        _showMessage(QStringLiteral("Укажите email или Telegram ID"));
        co_return;
    }
    _setBusy(true);
    std::exception_ptr failure;
    try {
        if (!m_api)
            throw std::runtime_error("no admin api");
        co_await m_api->addAdmin(given(email), given(telegramId), given(comment));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        _showMessage(extractApiErrorMessage(failure, QStringLiteral("Не удалось добавить администратора")));
    } else {
        _showMessage(QStringLiteral("Администратор добавлен"));
        co_await _load();
    }
    if (self)
        _setBusy(false);
}

void AdminAdminsScreenState::removeAdmin(int row) {
    if (row < 0 || row >= m_admins->count())
        return;
    _removeAdmin(m_admins->admins().at(row));
}

QCoro::Task<> AdminAdminsScreenState::_removeAdmin(AdminEntry admin) {
    if (!admin.id || m_busy || !m_platform || !m_platform->dialogs())
        co_return;
    QPointer<AdminAdminsScreenState> self(this);
    DialogRequest request;
    request.title = QStringLiteral("Удалить администратора?");
    request.text = admin.displayName() + QStringLiteral(" потеряет доступ к админ-панели.");
    request.buttons = {{kCancel, QStringLiteral("Отмена"), DialogButton::Role::Normal},
                       {kConfirm, QStringLiteral("Удалить"), DialogButton::Role::Destructive}};
    const DialogAnswer answer = co_await m_platform->dialogs()->ask(std::move(request));
    if (!self || !answer.pressed(kConfirm))
        co_return;
    _setBusy(true);
    std::exception_ptr failure;
    try {
        if (!m_api)
            throw std::runtime_error("no admin api");
        co_await m_api->removeAdmin(*admin.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        _showMessage(extractApiErrorMessage(failure, QStringLiteral("Не удалось удалить администратора")));
    } else {
        _showMessage(QStringLiteral("Администратор удалён"));
        co_await _load();
    }
    if (self)
        _setBusy(false);
}

} // namespace zorvan
