#include "FaultInjector.h"

#include <algorithm>

namespace zorvan::demo {

bool FaultInjector::matches(const QString& rulePath, const QByteArray& ruleMethod, const QByteArray& method,
                            const QString& path) {
    return rulePath == path && (ruleMethod.isEmpty() || ruleMethod.compare(method, Qt::CaseInsensitive) == 0);
}

void FaultInjector::respondNext(const QString& path, int count, const HttpResponse& response,
                                const QByteArray& method) {
    if (count > 0)
        m_counted.push_back({path, method.toUpper(), count, false, response});
}

void FaultInjector::dropNext(const QString& path, int count, const QByteArray& method) {
    if (count > 0)
        m_counted.push_back({path, method.toUpper(), count, true, {}});
}

void FaultInjector::setDelay(const QString& path, int ms, const QByteArray& method) {
    const QByteArray m = method.toUpper();
    std::erase_if(m_delays, [&](const DelayRule& r) { return r.path == path && r.method == m; });
    if (ms > 0)
        m_delays.push_back({path, m, ms});
}

void FaultInjector::clear() {
    m_counted.clear();
    m_delays.clear();
}

FaultInjector::Decision FaultInjector::decide(const QByteArray& method, const QString& path) {
    Decision decision;
    for (const DelayRule& rule : m_delays) {
        if (matches(rule.path, rule.method, method, path))
            decision.delayMs = std::max(decision.delayMs, rule.ms);
    }
    auto it = std::find_if(m_counted.begin(), m_counted.end(),
                           [&](const CountedRule& r) { return matches(r.path, r.method, method, path); });
    if (it == m_counted.end())
        return decision;
    decision.action = it->drop ? Action::Drop : Action::Respond;
    decision.response = it->response;
    if (--it->remaining <= 0)
        m_counted.erase(it);
    return decision;
}

} // namespace zorvan::demo
