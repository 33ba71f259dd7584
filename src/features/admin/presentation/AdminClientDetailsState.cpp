/*
 * Shows one client's account, subscription, devices and payments, and runs the admin actions on
 * that client. _load fetches the details for the id given to setClientId and maps devices and
 * payments into two entry models, over which the combined entries model is built. It then keeps
 * the raw details for the text getters, which fall back to a placeholder or empty text while
 * nothing is loaded. The three actions share _askNumber for numeric input and _runClientAction,
 * which runs the request with a common failure message.
 */
#include "AdminClientDetailsState.h"

#include "AdminRequest.h"
#include "core/platform/DialogHost.h"
#include "core/utils/AppFormatters.h"

#include <QPointer>
#include <QStringList>

namespace zorvan {

// The combined entries model is given both list models as pointers, so it is constructed after
// them. All three are children of this state.
AdminClientDetailsState::AdminClientDetailsState(QObject* parent)
    : PageState(true, parent), m_devices(new AdminEntryListModel(this)),
      m_payments(new AdminEntryListModel(this)),
      m_entries(new AdminClientEntriesModel(m_devices, m_payments, this)) {}

AdminClientDetailsState::~AdminClientDetailsState() = default;

void AdminClientDetailsState::setClientId(qint64 id) {
    if (m_clientId == id)
        return;
    m_clientId = id;
    // A new id is announced as a dependency change. An equal id emits nothing.
    emit dependenciesChanged();
}

QString AdminClientDetailsState::accountBadgeLabel() const {
    return isActive() ? QStringLiteral("Аккаунт активен") : QStringLiteral("Аккаунт неактивен");
}

QString AdminClientDetailsState::paidBadgeLabel() const {
    return isPaid() ? QStringLiteral("Оплачен") : QStringLiteral("Без оплаты");
}

QString AdminClientDetailsState::nameText() const {
    // Each text getter reads m_details, which stays empty until the first successful load, and
    // then passes an absent value to the formatter's fallback.
    return AppFormatters::fallback(m_details ? m_details->client.fullName : std::nullopt);
}
QString AdminClientDetailsState::emailText() const {
    return AppFormatters::fallback(m_details ? m_details->client.email : std::nullopt);
}
QString AdminClientDetailsState::telegramText() const {
    return AppFormatters::fallback(m_details ? m_details->client.telegramId : std::nullopt);
}
QString AdminClientDetailsState::statusText() const {
    return AppFormatters::fallback(m_details ? m_details->client.status : std::nullopt);
}
QString AdminClientDetailsState::createdText() const {
    return AppFormatters::dateTime(m_details ? m_details->client.createdAt : std::nullopt);
}
QString AdminClientDetailsState::planText() const {
    return AppFormatters::fallback(m_details ? m_details->subscription.planCode : std::nullopt);
}
QString AdminClientDetailsState::paidUntilText() const {
    return AppFormatters::dateTime(m_details ? m_details->subscription.paidUntil : std::nullopt);
}
QString AdminClientDetailsState::daysLeftText() const {
    // Zero days is shown as "0". Only an absent value shows a dash.
    return m_details && m_details->subscription.daysLeft ? QString::number(*m_details->subscription.daysLeft)
                                                         : QStringLiteral("—");
}
QString AdminClientDetailsState::maxDevicesText() const {
    return m_details && m_details->subscription.maxDevices
               ? QString::number(*m_details->subscription.maxDevices)
               : QStringLiteral("—");
}
QString AdminClientDetailsState::notesText() const {
    // Notes are trimmed and have no placeholder, so absent or blank notes show as empty text.
    return m_details ? AppFormatters::trimmed(m_details->notes) : QString();
}

AdminEntryListModel::Entry AdminClientDetailsState::deviceEntry(const AdminDeviceRow& device) {
    AdminEntryListModel::Entry e;
    e.icon = QStringLiteral("devices");
    // An unnamed device falls back to its id, for example "Устройство #7".
    e.title = AppFormatters::fallback(device.deviceName,
                                      QStringLiteral("Устройство #") + QString::number(device.id));
    QStringList parts;
    // Blank platform or version parts are skipped. For example, platform "android", version "2.1"
    // and no last-seen time give "android · v2.1".
    if (const QString platform = AppFormatters::trimmed(device.platform); !platform.isEmpty())
        parts << platform;
    if (const QString version = AppFormatters::trimmed(device.appVersion); !version.isEmpty())
        parts << QStringLiteral("v") + version;
    if (device.lastSeenAt)
        parts << QStringLiteral("был ") + AppFormatters::dateTime(device.lastSeenAt);
    e.subtitle = parts.join(QStringLiteral(" · "));
    // Revoked takes precedence over the active flag. The badge is positive only for a device that
    // is active and not revoked.
    if (device.isRevoked)
        e.badgeLabel = QStringLiteral("Отозвано");
    else
        e.badgeLabel = device.isActive ? QStringLiteral("Активно") : QStringLiteral("Неактивно");
    e.badgePositive = !device.isRevoked && device.isActive;
    return e;
}

AdminEntryListModel::Entry AdminClientDetailsState::paymentEntry(const AdminClientPayment& payment) {
    AdminEntryListModel::Entry e;
    e.icon = QStringLiteral("payments");
    // The amount is shown as the service gives it. For example, "299" with 3 months gives "299 ₽ ·
    // 3 мес.", and with no months it gives "299 ₽ · — мес.".
    e.title = payment.amount + QStringLiteral(" ₽ · ") +
              (payment.months ? QString::number(*payment.months) : QStringLiteral("—")) +
              QStringLiteral(" мес.");
    e.subtitle = AppFormatters::dateTime(payment.createdAt);
    e.badgeLabel = payment.status.value_or(QStringLiteral("—"));
    // An absent status compares unequal to "succeeded", so it is never positive.
    e.badgePositive = payment.status == QLatin1String("succeeded");
    return e;
}

std::optional<qint64> AdminClientDetailsState::_readNumber(const QString& text) {
    bool ok = false;
    // Parsed in base 10 after trimming. Empty, non-numeric or out-of-range text gives nullopt. For
    // example, " 30 " gives 30 and "3.5" gives nothing.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QCoro::Task<> AdminClientDetailsState::_load() {
    AdminApi* api = _api<AdminApi>();
    // The id is copied now, so the request uses the id the load began with even if setClientId
    // changes it later.
    const qint64 id = m_clientId;
    return _loadAnswer<AdminClientDetails>([api, id] { return requireAdminApi(api).getClient(id); },
                                           QStringLiteral("Не удалось загрузить клиента"),
                                           [this](AdminClientDetails&& details) {
                                               QList<AdminEntryListModel::Entry> devices, payments;
                                               for (const AdminDeviceRow& d : details.devices)
                                                   devices.append(deviceEntry(d));
                                               for (const AdminClientPayment& p : details.payments)
                                                   payments.append(paymentEntry(p));
                                               m_devices->setEntries(std::move(devices));
                                               m_payments->setEntries(std::move(payments));
                                               m_details = std::move(details);
                                           });
}

QCoro::Task<> AdminClientDetailsState::_runClientAction(Request request, QString done) {
    // All client actions share one failure message. Only the success text differs between them.
    co_await _runAction(std::move(request), QStringLiteral("Не удалось выполнить действие"), std::move(done));
}

QCoro::Task<std::optional<qint64>> AdminClientDetailsState::_askNumber(QString title, QString label,
                                                                       QString confirm,
                                                                       std::optional<qint64> initial) {
    // Without a dialog host the question counts as cancelled.
    if (!platform() || !platform()->dialogs())
        co_return std::nullopt;
    DialogRequest request;
    request.title = std::move(title);
    request.buttons = {{DialogButton::cancelId, QStringLiteral("Отмена"), DialogButton::Role::Normal},
                       {DialogButton::confirmId, std::move(confirm), DialogButton::Role::Primary}};
    DialogField field;
    field.key = QStringLiteral("value");
    field.label = std::move(label);
    // A known value prefills the field, for example the current device limit.
    field.text = initial ? QString::number(*initial) : QString();
    field.input = DialogField::Input::Number;
    request.fields = {field};
    const DialogAnswer answer = co_await platform()->dialogs()->ask(std::move(request));
    // Nothing after the dialog touches this object's members. That is why the guards the callers
    // check after awaiting this are enough.
    if (!answer.pressed(DialogButton::confirmId))
        co_return std::nullopt;
    // Unreadable text yields nullopt, which the callers treat like a cancel and answer with no
    // message.
    co_return _readNumber(answer.values.value(QStringLiteral("value")));
}

QCoro::Task<> AdminClientDetailsState::_grantDays() {
    // The guard is taken before the dialog, so the check after it tells whether the state
    // survived.
    QPointer<AdminClientDetailsState> self(this);
    const std::optional<qint64> days =
        co_await _askNumber(QStringLiteral("Выдать дни доступа"), QStringLiteral("Количество дней (1–3650)"),
                            QStringLiteral("Выдать"), std::nullopt);
    if (!self || !days)
        co_return;
    // The range is checked after parsing. For example, 0 or 4000 shows the message and sends
    // nothing.
    if (*days < 1 || *days > 3650) {
        _showMessage(QStringLiteral("Введите число от 1 до 3650"));
        co_return;
    }
    AdminApi* api = _api<AdminApi>();
    const qint64 id = m_clientId;
    const qint64 n = *days;
    Request request = [api, id, n] { return requireAdminApi(api).grantDays(id, n); };
    // Named, not made inside the co_await: GCC 12 destroys such temporaries twice.
    co_await _runClientAction(std::move(request), QStringLiteral("Выдано ") + QString::number(n) +
                                                      QStringLiteral(" дн. доступа"));
}

QCoro::Task<> AdminClientDetailsState::_setMaxDevices() {
    QPointer<AdminClientDetailsState> self(this);
    // The current limit, when loaded, prefills the dialog. Before the first load the field starts
    // empty.
    const std::optional<qint64> current = m_details ? m_details->subscription.maxDevices : std::nullopt;
    const std::optional<qint64> limit =
        co_await _askNumber(QStringLiteral("Лимит устройств"), QStringLiteral("Максимум устройств (1–50)"),
                            QStringLiteral("Сохранить"), current);
    if (!self || !limit)
        co_return;
    // For example, 0 or 51 shows the message and leaves the limit unchanged.
    if (*limit < 1 || *limit > 50) {
        _showMessage(QStringLiteral("Введите число от 1 до 50"));
        co_return;
    }
    AdminApi* api = _api<AdminApi>();
    const qint64 id = m_clientId;
    const qint64 n = *limit;
    Request request = [api, id, n] { return requireAdminApi(api).setMaxDevices(id, n); };
    // Named, not made inside the co_await: GCC 12 destroys such temporaries twice.
    co_await _runClientAction(std::move(request), QStringLiteral("Лимит устройств: ") + QString::number(n));
}

QCoro::Task<> AdminClientDetailsState::_deactivate() {
    if (!platform() || !platform()->dialogs())
        co_return;
    QPointer<AdminClientDetailsState> self(this);
    DialogRequest request;
    request.title = QStringLiteral("Отключить доступ?");
    request.text = QStringLiteral("Подписка клиента будет деактивирована, доступ на всех серверах отключён.");
    request.buttons = {
        {DialogButton::cancelId, QStringLiteral("Отмена"), DialogButton::Role::Normal},
        {DialogButton::confirmId, QStringLiteral("Отключить"), DialogButton::Role::Destructive}};
    const DialogAnswer answer = co_await platform()->dialogs()->ask(std::move(request));
    if (!self || !answer.pressed(DialogButton::confirmId))
        co_return;
    AdminApi* api = _api<AdminApi>();
    // The id is read only after confirmation, once the guard has shown that the state is still
    // alive.
    const qint64 id = m_clientId;
    Request action = [api, id] { return requireAdminApi(api).deactivateClient(id); };
    // Named, not made inside the co_await: GCC 12 destroys such temporaries twice.
    co_await _runClientAction(std::move(action), QStringLiteral("Доступ отключён"));
}

} // namespace zorvan
