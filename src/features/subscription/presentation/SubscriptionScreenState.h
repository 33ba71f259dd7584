/*
 * Holds the subscription page's state as a PageState. It keeps four members: the loaded
 * subscription, the loaded prices, and the chosen month and device counts. Every non-constant QML
 * property is computed on read from these members and refreshes through the single `changed`
 * signal. The getters pass the members into the static underscore helpers, which hold the page's
 * rules and can be called without an instance. QML changes the choices through the index-based
 * invokables, and starts checkout or upgrade through wrappers that start the coroutines without
 * awaiting them.
 */
#pragma once

#include "core/models/SubscriptionInfo.h"
#include "core/models/SubscriptionPrices.h"
#include "core/models/SubscriptionUpgradeQuote.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

class SubscriptionApi;

// The subscription page's state: the loaded subscription and prices, the chosen length and device
// count, and the two ways to the payment page (renewal checkout, device-limit upgrade). Created and
// owned by SubscriptionScreen. While a load runs, or after it failed, the body shows only that (what
// was loaded before stays for the next success).
class SubscriptionScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        zorvan::ServiceHandle* subscriptionApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)

    // The status card.
    Q_PROPERTY(QString activeBadge READ activeBadge NOTIFY changed)
    Q_PROPERTY(bool activeBadgePositive READ isActive NOTIFY changed)
    Q_PROPERTY(QString periodBadge READ periodBadge NOTIFY changed)
    Q_PROPERTY(bool periodBadgePositive READ isActive NOTIFY changed)
    Q_PROPERTY(QString expiryBadge READ expiryBadge NOTIFY changed)
    Q_PROPERTY(bool expiryBadgePositive READ expiryBadgePositive NOTIFY changed)

    // The "Информация" card.
    Q_PROPERTY(QString paidUntilText READ paidUntilText NOTIFY changed)
    Q_PROPERTY(QString daysLeftText READ daysLeftText NOTIFY changed)
    Q_PROPERTY(QString maxDevicesText READ maxDevicesText NOTIFY changed)
    Q_PROPERTY(QString planText READ planText NOTIFY changed)

    // The "Продление" card.
    Q_PROPERTY(QStringList monthOptions READ monthOptions CONSTANT)
    Q_PROPERTY(QStringList deviceOptions READ deviceOptions CONSTANT)
    Q_PROPERTY(int selectedMonths READ selectedMonths NOTIFY changed)
    Q_PROPERTY(int selectedMonthsIndex READ selectedMonthsIndex NOTIFY changed)
    Q_PROPERTY(int selectedDevices READ selectedDevices NOTIFY changed)
    Q_PROPERTY(int selectedDevicesIndex READ selectedDevicesIndex NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    Q_PROPERTY(QString tariffText READ tariffText CONSTANT)
    Q_PROPERTY(bool upgradeVisible READ upgradeVisible NOTIFY changed)
public:
    // The renewal lengths on offer, in months; m_months starts at 1, the first of them.
    static constexpr int monthChoices[] = {1, 3, 12};
    // Device counts run from 1 up to this value. A count's index in deviceOptions is one less, so
    // 1 device is index 0 and 5 devices is index 4.
    static constexpr int maxDeviceChoice = 5;

    explicit SubscriptionScreenState(QObject* parent = nullptr);
    ~SubscriptionScreenState() override;

    const std::optional<SubscriptionInfo>& subscription() const { return m_subscription; }

    // False while no subscription is loaded. Both activeBadgePositive and periodBadgePositive read
    // this.
    bool isActive() const { return m_subscription && m_subscription->isActive; }
    QString activeBadge() const;
    QString periodBadge() const;
    QString expiryBadge() const;
    // With nothing loaded the badge counts as positive; it turns negative only for a loaded,
    // expired subscription.
    bool expiryBadgePositive() const { return !(m_subscription && m_subscription->isExpired); }

    QString paidUntilText() const;
    QString daysLeftText() const;
    QString maxDevicesText() const;
    QString planText() const;

    static QStringList monthOptions();
    static QStringList deviceOptions();
    int selectedMonths() const { return m_months; }
    int selectedMonthsIndex() const;
    int selectedDevices() const { return m_devices; }
    // The inverse of a device count's place in the list, e.g. 3 devices gives index 2.
    int selectedDevicesIndex() const { return m_devices - 1; }
    // Recomputed on every read from the loaded prices (nullopt before any load) and the two
    // current choices.
    QString priceText() const { return _priceText(m_prices, m_months, m_devices); }
    static QString tariffText();
    bool upgradeVisible() const;

    // The rules of the page.
    static QString _planLabel(const std::optional<QString>& planCode);
    static QString _expiryLabel(bool isExpired, qint64 daysLeft);
    static int _clampDevices(qint64 maxDevices);
    static QString _priceText(const std::optional<SubscriptionPrices>& prices, int months, int devices);
    static QString _upgradeQuoteText(int devices, const SubscriptionUpgradeQuote& quote);

    // The page's actions; QML starts them, tests await them.
    Q_INVOKABLE void selectMonthsIndex(int index);
    Q_INVOKABLE void selectDevicesIndex(int index);
    void selectMonths(int months);
    void selectDevices(int devices);
    // The task is started and dropped, so QML gets no result back.
    Q_INVOKABLE void openCheckout() { _openCheckout(); }
    Q_INVOKABLE void upgrade() { _upgrade(); }
    QCoro::Task<> _load() override;
    QCoro::Task<> _openCheckout();
    QCoro::Task<> _upgrade();

protected:
    // Nothing is cleared here: the loaded members stay and show again once a later load succeeds.
    bool _hasContent() const override { return !loading() && !hasError(); }

private:
    // Empty until the first successful load; the badge and information getters read it.
    std::optional<SubscriptionInfo> m_subscription;
    // Empty until loaded; priceText passes it to _priceText as is.
    std::optional<SubscriptionPrices> m_prices;
    // Defaults of 1 month and 1 device put both selections at index 0.
    int m_months = 1;
    int m_devices = 1;
};

} // namespace zorvan
