/*
 * Drives the subscription page. _load fetches the subscription and then the price table through
 * SubscriptionApi, under a load ticket. The label getters format the loaded record and fall back
 * to zero or "not set" values when none is loaded. The chosen months and device count live in
 * m_months and m_devices, change only while the page is not busy, and feed both checkout actions.
 * Each action runs under an action ticket, rechecks that it is alive after every await, and
 * reports failures as a message.
 */
#include "SubscriptionScreenState.h"

#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"
#include "core/api/SubscriptionApi.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/platform/UrlOpener.h"
#include "core/utils/AppFormatters.h"

#include <QUrl>

#include <algorithm>
#include <iterator>

namespace zorvan {

namespace {

// Dialog button identifiers. _upgrade checks the pressed button against kGoToPayment.
const QString kGoToPayment = QStringLiteral("pay");
const QString kCancel = QStringLiteral("cancel");

// Payment pages are web pages: a link of any other kind would hand the service's text to whatever
// program owns that scheme, so it counts as a page that could not be opened.
QCoro::Task<bool> openPaymentPage(PlatformServices* platform, const QString& url) {
    // Strict parsing rejects malformed text instead of repairing it. A link with an empty host
    // also fails the check below.
    const QUrl link(url, QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    if (!platform || !platform->urlOpener() || !link.isValid() || link.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        co_return false;
    // Otherwise the result is whatever the opener reports.
    co_return co_await platform->urlOpener()->open(link);
}

} // namespace

SubscriptionScreenState::SubscriptionScreenState(QObject* parent) : PageState(true, parent) {}

SubscriptionScreenState::~SubscriptionScreenState() = default;

// --- labels ---

QString SubscriptionScreenState::activeBadge() const {
    return isActive() ? QStringLiteral("Подписка активна") : QStringLiteral("Подписка не активна");
}

QString SubscriptionScreenState::periodBadge() const {
    if (!isActive())
        return QStringLiteral("Нет активного периода");
    return m_subscription->isPaid ? QStringLiteral("Платный период")
                                  : QStringLiteral("Пробный или бесплатный период");
}

// Without a subscription this yields _expiryLabel(false, 0), which is the "Активна" branch.
QString SubscriptionScreenState::expiryBadge() const {
    return m_subscription ? _expiryLabel(m_subscription->isExpired, m_subscription->daysLeft)
                          : _expiryLabel(false, 0);
}

QString SubscriptionScreenState::paidUntilText() const {
    return AppFormatters::dateTime(m_subscription ? m_subscription->paidUntil : std::nullopt);
}

QString SubscriptionScreenState::daysLeftText() const {
    return QString::number(m_subscription ? m_subscription->daysLeft : 0);
}

QString SubscriptionScreenState::maxDevicesText() const {
    return QString::number(m_subscription ? m_subscription->maxDevices : 0);
}

QString SubscriptionScreenState::planText() const {
    return _planLabel(m_subscription ? m_subscription->planCode : std::nullopt);
}

QStringList SubscriptionScreenState::monthOptions() {
    return {QStringLiteral("1 месяц"), QStringLiteral("3 месяца"), QStringLiteral("12 месяцев")};
}

QStringList SubscriptionScreenState::deviceOptions() {
    QStringList options;
    for (int n = 1; n <= maxDeviceChoice; ++n)
        options << QString::number(n) + QStringLiteral(" устройств");
    return options;
}

int SubscriptionScreenState::selectedMonthsIndex() const {
    // Returns the position of m_months in monthChoices. If m_months were absent, the result would
    // equal the array's size.
    const auto* found = std::find(std::begin(monthChoices), std::end(monthChoices), m_months);
    return int(found - std::begin(monthChoices));
}

QString SubscriptionScreenState::tariffText() {
    return QStringLiteral(
        "1 / 2 / 3 устройства: 99 / 198 / 297 ₽ в месяц. 4-е и 5-е — по 69 ₽. За 3 и 12 "
        "месяцев цена умножается на срок.");
}

// Shown only for an active, paid, unexpired subscription whose device limit is below the chosen
// count. For example, a limit of 2 with 3 chosen shows it, while 3 with 3 chosen does not.
bool SubscriptionScreenState::upgradeVisible() const {
    return m_subscription && m_subscription->isActive && m_subscription->isPaid &&
           !m_subscription->isExpired && m_subscription->maxDevices < m_devices;
}

QString SubscriptionScreenState::_planLabel(const std::optional<QString>& planCode) {
    // Codes are matched after trimming and lower-casing, so " 3M " gives "3 месяца". An unknown
    // code is returned as it came, untrimmed.
    const QString code = planCode.value_or(QString()).trimmed().toLower();
    if (code.isEmpty())
        return QStringLiteral("не указан");
    if (code == QLatin1String("1m"))
        return QStringLiteral("1 месяц");
    if (code == QLatin1String("3m"))
        return QStringLiteral("3 месяца");
    if (code == QLatin1String("12m"))
        return QStringLiteral("12 месяцев");
    if (code == QLatin1String("trial_7d"))
        return QStringLiteral("Пробный период 7 дней");
    return *planCode;
}

QString SubscriptionScreenState::_expiryLabel(bool isExpired, qint64 daysLeft) {
    if (isExpired)
        return QStringLiteral("Истекла");
    // Zero or negative days left, without expiry, reads as plainly active. A value of 5 gives
    // "Осталось 5 дн.".
    if (daysLeft < 1)
        return QStringLiteral("Активна");
    return QStringLiteral("Осталось %1 дн.").arg(daysLeft);
}

int SubscriptionScreenState::_clampDevices(qint64 maxDevices) {
    // A limit of 0 becomes 1, and any limit above maxDeviceChoice becomes maxDeviceChoice, so the
    // result is always one of the device choices.
    return int(std::clamp<qint64>(maxDevices, 1, maxDeviceChoice));
}

QString SubscriptionScreenState::_priceText(const std::optional<SubscriptionPrices>& prices, int months,
                                            int devices) {
    // A missing price table and a missing entry in it both show "—".
    const QString price =
        (prices ? prices->price(months, devices) : std::nullopt).value_or(QStringLiteral("—"));
    // Both at once: the price is the service's text, and a "%1" in it must stay as it came.
    return QStringLiteral("Стоимость: %1 ₽ за %2 мес.").arg(price, QString::number(months));
}

QString SubscriptionScreenState::_upgradeQuoteText(int devices, const SubscriptionUpgradeQuote& quote) {
    // The multi-argument arg fills %1 to %3 in one pass, so a "%" in the service's amount is not
    // substituted again.
    return QStringLiteral(
               "Новый лимит: %1 устройств. Доплата: %2 ₽ до %3. Срок подписки не изменится.")
        .arg(QString::number(devices), quote.amount.value_or(QStringLiteral("—")),
             AppFormatters::dateTime(quote.paidUntil));
}

// --- actions ---

void SubscriptionScreenState::selectMonthsIndex(int index) {
    // Indices outside monthChoices are ignored.
    if (index >= 0 && index < int(std::size(monthChoices)))
        selectMonths(monthChoices[index]);
}

void SubscriptionScreenState::selectDevicesIndex(int index) {
    // Index 0 means one device. The range check is left to selectDevices.
    selectDevices(index + 1);
}

void SubscriptionScreenState::selectMonths(int months) {
    // Ignored while busy, when the value is unchanged, or for a month count not in monthChoices.
    // So changed is emitted only on a real change.
    if (busy() || months == m_months ||
        std::find(std::begin(monthChoices), std::end(monthChoices), months) == std::end(monthChoices))
        return;
    m_months = months;
    emit changed();
}

void SubscriptionScreenState::selectDevices(int devices) {
    if (busy() || devices == m_devices || devices < 1 || devices > maxDeviceChoice)
        return;
    m_devices = devices;
    emit changed();
}

QCoro::Task<> SubscriptionScreenState::_load() {
    // The service's text is not shown here; what was loaded before stays.
    const QString failed = QStringLiteral("Не удалось загрузить подписку");
    // Without the API the load fails at once, before any load ticket is taken.
    SubscriptionApi* api = _api<SubscriptionApi>();
    if (!api) {
        _failLoad(failed);
        co_return;
    }
    LoadTicket load = _beginLoad();
    std::optional<SubscriptionInfo> subscription;
    std::optional<SubscriptionPrices> prices;
    std::exception_ptr failure;
    try {
        subscription = co_await api->getSubscription();
        // If this ticket is no longer current, the load stops before asking for prices.
        if (!load.current())
            co_return;
        prices = co_await api->pricing();
    } catch (...) {
        failure = std::current_exception();
    }
    // Any failure is replaced by a StateError carrying the fixed text, so the service's message is
    // not shown. When finish returns false, the data loaded earlier stays.
    if (!load.finish(failure ? std::make_exception_ptr(StateError(failed)) : std::exception_ptr(), failed))
        co_return;
    m_subscription = std::move(subscription);
    // The device choice is reset to the loaded limit, clamped to the range from 1 to
    // maxDeviceChoice.
    m_devices = _clampDevices(m_subscription->maxDevices);
    m_prices = std::move(prices);
    emit changed();
}

QCoro::Task<> SubscriptionScreenState::_openCheckout() {
    // When no ticket is granted, the action returns without doing anything.
    ActionTicket action = _beginAction();
    if (!action)
        co_return;
    // The platform and the API are taken before the first await.
    PlatformServices* platform = this->platform();
    SubscriptionApi* api = _api<SubscriptionApi>();
    try {
        if (!api)
            throw StateError(QStringLiteral("Не удалось создать платёж"));
        const QString url = co_await api->createCheckout(m_months, m_devices);
        // After each await the page may be gone or the action over. In that case nothing more is
        // done or shown.
        if (!action.alive())
            co_return;
        // A blank link is treated as a failure and is reported through the catch.
        if (url.trimmed().isEmpty())
            throw StateError(QStringLiteral("Сервер не вернул ссылку на оплату"));
        const bool opened = co_await openPaymentPage(platform, url);
        if (!action.alive())
            co_return;
        if (!opened)
            _showMessage(QStringLiteral("Не удалось открыть страницу оплаты"));
    } catch (...) {
        // An error that arrives after the action is no longer alive is dropped without a message.
        if (!action.alive())
            co_return;
        _showMessage(userApiError(std::current_exception(), QStringLiteral("Не удалось создать платёж")));
    }
}

QCoro::Task<> SubscriptionScreenState::_upgrade() {
    ActionTicket action = _beginAction();
    if (!action)
        co_return;
    PlatformServices* platform = this->platform();
    SubscriptionApi* api = _api<SubscriptionApi>();
    // The device count is copied before the first await, so the quote and the checkout use one
    // value.
    const int devices = m_devices;
    try {
        if (!api || !platform || !platform->dialogs())
            throw StateError(QStringLiteral("Не удалось докупить устройства"));
        const SubscriptionUpgradeQuote quote = co_await api->upgradeQuote(devices);
        if (!action.alive())
            co_return;
        DialogRequest request;
        request.title = QStringLiteral("Докупить устройства");
        request.text = _upgradeQuoteText(devices, quote);
        request.buttons = {DialogButton{kCancel, QStringLiteral("Отмена")},
                           DialogButton{kGoToPayment, QStringLiteral("Перейти к оплате")}};
        const DialogAnswer answer = co_await platform->dialogs()->ask(std::move(request));
        if (!action.alive())
            co_return;
        // Any answer other than the payment button ends the action with no message.
        if (answer.pressed(kGoToPayment)) {
            const QString url = co_await api->upgradeCheckout(devices);
            if (!action.alive())
                co_return;
            const bool opened = co_await openPaymentPage(platform, url);
            if (!action.alive())
                co_return;
            // Unlike in _openCheckout, a payment page that cannot be opened is thrown here and
            // reported by the catch below.
            if (!opened)
                throw StateError(QStringLiteral("Не удалось открыть оплату"));
        }
    } catch (...) {
        if (!action.alive())
            co_return;
        _showMessage(
            userApiError(std::current_exception(), QStringLiteral("Не удалось докупить устройства")));
    }
}

} // namespace zorvan
