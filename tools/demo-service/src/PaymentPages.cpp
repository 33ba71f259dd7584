/*
 * Serves the demo payment page and its confirmation for orders kept in the store. show looks up
 * the order by the key in the path and renders one of three states: unknown, already paid, or
 * waiting for payment with a form that posts to the confirm route. confirm marks the order paid
 * through apply, which also updates the owning account's subscription, and then renders a receipt.
 * A repeated confirm renders the receipt again without applying the payment twice. Every page goes
 * through page, which escapes only the title, so callers escape any text they put in the content.
 */
#include "PaymentPages.h"

#include "DemoStore.h"

namespace zorvan::demo {

namespace {

// Picks the Russian word form for the plan length: 1 and 3 have their own strings, and any other
// count, such as 12, uses the "%1 месяцев" pattern.
QString monthsText(int months) {
    switch (months) {
    case 1:
        return QStringLiteral("1 месяц");
    case 3:
        return QStringLiteral("3 месяца");
    default:
        return QStringLiteral("%1 месяцев").arg(months);
    }
}

// Only n == 1 has its own string; every other count is formatted with the one plural pattern.
QString devicesText(int n) {
    return n == 1 ? QStringLiteral("1 устройство") : QStringLiteral("%1 устройства").arg(n);
}

// Converts to UTC before formatting, so the shown time does not depend on the stored value's zone,
// and labels it as UTC.
QString dateText(const QDateTime& t) {
    return t.toUTC().toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral(" (UTC)");
}

// Plan code stored on the subscription, e.g. 12 months give "12m".
QString planCode(int months) {
    return QStringLiteral("%1m").arg(months);
}

} // namespace

// Both routes are public: the order key in the path is the only thing that selects the order.
void PaymentPages::registerRoutes(Router& router) {
    router.add("GET", QStringLiteral("/pay/{key}"), Router::Access::Public,
               [this](RequestContext& c) { return show(c); });
    router.add("POST", QStringLiteral("/pay/{key}/confirm"), Router::Access::Public,
               [this](RequestContext& c) { return confirm(c); });
}

// The title is escaped here, but content is inserted as raw HTML, so callers must escape any order
// or user text before passing it.
QString PaymentPages::page(const QString& title, const QString& content) {
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, "
               "initial-scale=1\"><title>%1</title><style>"
               "body{font-family:Roboto,'Noto Sans',sans-serif;background:#F6F2F8;color:#1D1B20;margin:0}"
               ".card{max-width:460px;margin:48px auto;background:#fff;border-radius:20px;padding:32px;"
               "box-shadow:0 2px 12px rgba(0,0,0,.08)}h1{font-size:22px;margin:0 0 16px}"
               ".brand{color:#6E57A5;font-weight:700;letter-spacing:.5px;margin-bottom:24px}"
               ".row{display:flex;justify-content:space-between;margin:8px "
               "0}.muted{color:#625B71;font-size:14px}"
               ".amount{font-size:28px;font-weight:700;margin:20px 0}"
               "button{width:100%;height:52px;border:0;border-radius:18px;background:#6E57A5;color:#fff;"
               "font-size:16px;cursor:pointer}.ok{color:#1B7F3B}</style></head><body><div class=\"card\">"
               "<div class=\"brand\">ZORVAN</div>%2</div></body></html>")
        .arg(title.toHtmlEscaped(), content);
}

// Renewal orders name the months and the device limit; device-upgrade orders name only the new
// limit, because they carry no months.
QString PaymentPages::describe(const PaymentOrder& order) {
    if (order.kind == PaymentOrder::Kind::Renewal)
        return QStringLiteral("Подписка Zorvan на %1, %2")
            .arg(monthsText(order.months), devicesText(order.maxDevices));
    return QStringLiteral("Увеличение лимита до %1 до конца оплаченного периода")
        .arg(devicesText(order.maxDevices));
}

HttpResponse PaymentPages::show(RequestContext& ctx) {
    // params[0] is the {key} segment of the path.
    const PaymentOrder* order = m_deps.store.order(ctx.params.value(0));
    if (!order) {
        return HttpResponse::html(
            404, page(QStringLiteral("Заказ не найден"),
                      QStringLiteral("<h1>Заказ не найден</h1><p class=\"muted\">"
                                     "Вернитесь в приложение и начните оплату заново.</p>")));
    }
    // Escaped once and reused in both the visible order row and the form action URL.
    const QString id = order->id.toHtmlEscaped();
    // A paid order shows its payment time instead of the form, so reloading the page after paying
    // never offers a second payment.
    if (order->paid) {
        return HttpResponse::html(
            200, page(QStringLiteral("Заказ оплачен"),
                      QStringLiteral(
                          "<h1 class=\"ok\">Заказ уже оплачен</h1><p>%1</p><p class=\"muted\">Заказ %2, "
                          "оплачен %3.</p>")
                          .arg(describe(*order).toHtmlEscaped(), id, dateText(order->paidAt))));
    }
    return HttpResponse::html(
        200,
        page(
            QStringLiteral("Оплата Zorvan"),
            QStringLiteral(
                "<h1>Оплата заказа</h1><div class=\"row\"><span>Заказ</span><span>%1</span></div>"
                "<p>%2</p><div class=\"amount\">%3 ₽</div>"
                "<form method=\"post\" action=\"/pay/%1/confirm\"><button type=\"submit\">"
                "Оплатить %3 ₽</button></form><p class=\"muted\">Демонстрационная страница "
                "оплаты: деньги не списываются.</p>")
                .arg(id, describe(*order).toHtmlEscaped(), QString::number(order->amount))));
}

// Marks the order paid before looking up the account, so the order stays paid even if its client
// is gone. A renewal of a running subscription adds the months to its current end; otherwise it
// counts from now. For example, 3 months add 90 days. A renewal also overwrites the plan code and
// the device limit, while an upgrade can only raise the limit.
void PaymentPages::apply(PaymentOrder& order, const QDateTime& now) {
    order.paid = true;
    order.paidAt = now;
    Account* account = m_deps.store.account(order.clientId);
    if (!account)
        return;
    SubscriptionState& s = account->subscription;
    if (order.kind == PaymentOrder::Kind::Renewal) {
        // Both conditions are needed: an active subscription with no end date would otherwise be
        // extended from an invalid time.
        const bool running = s.isActiveAt(now) && s.paidUntil.isValid();
        s.paidUntil = (running ? s.paidUntil : now).addDays(30 * order.months);
        s.active = true;
        s.paid = true;
        s.planCode = planCode(order.months);
        s.maxDevices = order.maxDevices;
    } else {
        // std::max keeps a higher limit that is already in place, e.g. a current limit of 4 and an
        // order for 3 leave 4.
        s.maxDevices = std::max(s.maxDevices, order.maxDevices);
    }
    account->updatedAt = now;
}

// An unknown key falls back to show, which renders its not-found page with 404.
HttpResponse PaymentPages::confirm(RequestContext& ctx) {
    PaymentOrder* order = m_deps.store.order(ctx.params.value(0));
    if (!order)
        return show(ctx);
    // The paid check makes confirm idempotent: only the first POST applies and announces the
    // payment, and later ones only render the receipt.
    if (!order->paid) {
        apply(*order, ctx.now);
        m_deps.announce(QStringLiteral("order %1 paid: %2 RUB").arg(order->id).arg(order->amount));
    }
    const Account* account = m_deps.store.account(order->clientId);
    // Without an account there is no end date to show, so a dash is printed instead.
    const QString until = account ? dateText(account->subscription.paidUntil) : QStringLiteral("—");
    return HttpResponse::html(
        200,
        page(QStringLiteral("Оплата прошла"),
             QStringLiteral("<h1 class=\"ok\">Оплата прошла успешно</h1><p>%1</p><div class=\"amount\">%2 "
                            "₽"
                            "</div><p>Подписка действует до %3.</p><p class=\"muted\">Вернитесь в приложение "
                            "Zorvan и нажмите «Обновить».</p>")
                 .arg(describe(*order).toHtmlEscaped(), QString::number(order->amount), until)));
}

} // namespace zorvan::demo
