/*
 * Turns the month list and a per-month payment cache into the rows of AdminPaymentMonthModel.
 * _load fetches the months, toggleMonth opens or closes one, and _loadMonth fetches an opened
 * month into m_cache. Each of them ends in _rebuild, which recomputes every month's view from
 * m_months, m_expanded and m_cache. Open state and cache are keyed by the month string, so they
 * survive a reload that replaces m_months.
 */
#include "AdminPaymentsScreenState.h"

#include "AdminRequest.h"
#include "AdminScreenState.h"
#include "core/api/ErrorMessages.h"
#include "core/utils/AppFormatters.h"

#include <QPointer>

namespace zorvan {

AdminPaymentsScreenState::AdminPaymentsScreenState(QObject* parent)
    : PageState(true, parent), m_monthModel(new AdminPaymentMonthModel(this)) {}

AdminPaymentsScreenState::~AdminPaymentsScreenState() = default;

// For count 3 and total 897 this gives "3 платеж(ей) · 897 ₽".
QString AdminPaymentsScreenState::_monthSubtitle(const AdminPaymentsMonth& month) {
    return QString::number(month.count) + QStringLiteral(" платеж(ей) · ") +
           AdminScreenState::_money(month.total);
}

// An amount of 299 over 3 months gives "299 ₽ · 3 мес."; with no month count the number becomes
// "—". The second text is the client, then the creation time.
AdminPaymentMonthModel::Payment AdminPaymentsScreenState::paymentEntry(const AdminMonthPayment& payment) {
    return {AdminScreenState::_money(payment.amount) + QStringLiteral(" · ") +
                (payment.months ? QString::number(*payment.months) : QStringLiteral("—")) +
                QStringLiteral(" мес."),
            payment.clientDisplay() + QStringLiteral(" · ") + AppFormatters::dateTime(payment.createdAt)};
}

void AdminPaymentsScreenState::_rebuild() {
    QList<AdminPaymentMonthModel::Month> months;
    for (const AdminPaymentsMonth& m : m_months) {
        AdminPaymentMonthModel::Month view;
        view.key = m.month;
        view.subtitle = _monthSubtitle(m);
        // Read from m_expanded by key rather than kept in the model, so a rebuild after a reload
        // keeps open months open.
        view.expanded = m_expanded.contains(m.month);
        const auto cached = m_cache.constFind(m.month);
        view.loaded = cached != m_cache.cend();
        // Shared with the cache: nothing is copied or formatted here, the rows make their texts.
        if (view.loaded)
            view.payments = cached->payments;
        months.append(std::move(view));
    }
    m_monthModel->setMonths(std::move(months));
}

QCoro::Task<> AdminPaymentsScreenState::_load() {
    AdminApi* api = _api<AdminApi>();
    return _loadAnswer<QList<AdminPaymentsMonth>>([api] { return requireAdminApi(api).listPaymentMonths(); },
                                                  QStringLiteral("Не удалось загрузить платежи"),
                                                  [this](QList<AdminPaymentsMonth>&& months) {
                                                      m_months = std::move(months);
                                                      _rebuild();
                                                  });
}

QCoro::Task<> AdminPaymentsScreenState::_refresh() {
    QPointer<AdminPaymentsScreenState> self(this);
    m_cache.clear();
    _rebuild();
    // Months still in m_fetching are skipped by _loadMonth below; their pending answer fills the
    // emptied cache.
    co_await _load();
    if (!self)
        co_return;
    // Entries still open fetch their payments again rather than wait to be reopened.
    for (const AdminPaymentsMonth& m : m_months) {
        if (m_expanded.contains(m.month))
            _loadMonth(m.month);
    }
}

void AdminPaymentsScreenState::toggleMonth(int index) {
    if (index < 0 || index >= m_months.size())
        return;
    const QString key = m_months.at(index).month;
    // remove returns true only for a month that was open, so this branch closes it.
    if (m_expanded.remove(key)) {
        _rebuild();
        return;
    }
    m_expanded.insert(key);
    // Rebuilt before the fetch so the month shows as open but not yet loaded while its payments
    // are on the way.
    _rebuild();
    _loadMonth(key);
}

QCoro::Task<> AdminPaymentsScreenState::_loadMonth(QString month) {
    // A cached month needs no request, and a month already in flight is not requested twice, for
    // example on a double tap.
    if (m_cache.contains(month) || m_fetching.contains(month))
        co_return;
    QPointer<AdminPaymentsScreenState> self(this);
    AdminApi* api = _api<AdminApi>();
    m_fetching.insert(month);
    std::exception_ptr failure;
    try {
        AdminMonthPayments payments = co_await requireAdminApi(api).listPaymentsForMonth(month);
        if (!self)
            co_return;
        m_fetching.remove(month);
        m_cache.insert(month, std::move(payments));
        _rebuild();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The error is handled after the try so that the page's survival is checked first. The month
    // is not cached, so opening it again retries.
    if (!self)
        co_return;
    m_fetching.remove(month);
    _showMessage(extractApiErrorMessage(failure, QStringLiteral("Не удалось загрузить месяц")));
}

} // namespace zorvan
