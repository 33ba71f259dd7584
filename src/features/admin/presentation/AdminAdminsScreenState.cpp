/*
 * Loads the administrator list into its model and runs the add and remove flows. Each flow checks
 * that the page is idle and has a dialog host, then asks through a dialog. It stops if the state
 * was destroyed while the dialog was open or the user did not confirm. Otherwise it hands a
 * request to _runAction along with a failure message and a success message. The load passes the
 * service answer straight into the model.
 */
#include "AdminAdminsScreenState.h"

#include "AdminRequest.h"
#include "core/platform/DialogHost.h"

#include <QPointer>

namespace zorvan {

namespace {

// Empty input becomes absent, so an unfilled dialog field is sent as no value rather than as an
// empty string. The callers have already trimmed the text.
std::optional<QString> given(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

AdminAdminsScreenState::AdminAdminsScreenState(QObject* parent)
    : PageState(true, parent), m_admins(new AdminAdminListModel(this)) {}

AdminAdminsScreenState::~AdminAdminsScreenState() = default;

QCoro::Task<> AdminAdminsScreenState::_load() {
    AdminApi* api = _api<AdminApi>();
    // The API pointer is taken now and captured by value. requireAdminApi is applied inside the
    // request, at the moment it runs.
    return _loadAnswer<QList<AdminEntry>>(
        [api] { return requireAdminApi(api).listAdmins(); },
        QStringLiteral("Не удалось загрузить администраторов"),
        [this](QList<AdminEntry>&& admins) { m_admins->setAdmins(std::move(admins)); });
}

QCoro::Task<> AdminAdminsScreenState::_addAdmin() {
    // A busy page or a missing dialog host ends the flow before any dialog opens.
    if (busy() || !platform() || !platform()->dialogs())
        co_return;
    // After the await, this guard tells whether the state still exists. Members are touched only
    // once it has been checked.
    QPointer<AdminAdminsScreenState> self(this);
    DialogRequest dialog;
    dialog.title = QStringLiteral("Добавить администратора");
    dialog.fields = {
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
    dialog.buttons = {{DialogButton::cancelId, QStringLiteral("Отмена"), DialogButton::Role::Normal},
                      {DialogButton::confirmId, QStringLiteral("Добавить"), DialogButton::Role::Primary}};
    const DialogAnswer answer = co_await platform()->dialogs()->ask(std::move(dialog));
    if (!self || !answer.pressed(DialogButton::confirmId))
        co_return;
    const QString email = answer.values.value(QStringLiteral("email")).trimmed();
    const QString telegramId = answer.values.value(QStringLiteral("telegram_id")).trimmed();
    const QString comment = answer.values.value(QStringLiteral("comment")).trimmed();
    // At least one identifier is needed, and a comment alone is not enough. For example, a comment
    // with no email and no Telegram ID shows this message and sends no request.
    if (email.isEmpty() && telegramId.isEmpty()) {
        _showMessage(QStringLiteral("Укажите email или Telegram ID"));
        co_return;
    }
    AdminApi* api = _api<AdminApi>();
    // The trimmed values are copied into the request, so it does not refer to this coroutine's
    // locals.
    Request request = [api, email, telegramId, comment] {
        return requireAdminApi(api).addAdmin(given(email), given(telegramId), given(comment));
    };
    // Named, not made inside the co_await: GCC 12 destroys such temporaries twice.
    co_await _runAction(std::move(request), QStringLiteral("Не удалось добавить администратора"),
                        QStringLiteral("Администратор добавлен"));
}

void AdminAdminsScreenState::removeAdmin(int row) {
    if (row < 0 || row >= m_admins->count())
        return;
    // The entry is passed by value, so the coroutine keeps its own copy even if the model is
    // replaced while the dialog is open.
    _removeAdmin(m_admins->admins().at(row));
}

QCoro::Task<> AdminAdminsScreenState::_removeAdmin(AdminEntry admin) {
    // An entry without an id cannot be named in the remove request, so it is ignored before any
    // dialog opens.
    if (!admin.id || busy() || !platform() || !platform()->dialogs())
        co_return;
    QPointer<AdminAdminsScreenState> self(this);
    DialogRequest dialog;
    dialog.title = QStringLiteral("Удалить администратора?");
    dialog.text = admin.displayName() + QStringLiteral(" потеряет доступ к админ-панели.");
    dialog.buttons = {{DialogButton::cancelId, QStringLiteral("Отмена"), DialogButton::Role::Normal},
                      {DialogButton::confirmId, QStringLiteral("Удалить"), DialogButton::Role::Destructive}};
    const DialogAnswer answer = co_await platform()->dialogs()->ask(std::move(dialog));
    if (!self || !answer.pressed(DialogButton::confirmId))
        co_return;
    AdminApi* api = _api<AdminApi>();
    // Only the id is captured into the request. The rest of the entry served the dialog text.
    const qint64 id = *admin.id;
    Request request = [api, id] { return requireAdminApi(api).removeAdmin(id); };
    // Named, not made inside the co_await: GCC 12 destroys such temporaries twice.
    co_await _runAction(std::move(request), QStringLiteral("Не удалось удалить администратора"),
                        QStringLiteral("Администратор удалён"));
}

} // namespace zorvan
