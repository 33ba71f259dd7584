/*
 * Holds scripted faults keyed by exact path and optional method. decide() turns them into one
 * Decision per request: the longest matching delay, whether the answer is held, and at most one
 * counted action. Counted rules are used up first-added first and removed when spent, while delays
 * and holds stay until replaced or cleared. alter() applies an Alter decision to the handler's
 * real answer afterwards.
 */
#include "FaultInjector.h"

#include <algorithm>

namespace zorvan::demo {

bool FaultInjector::matches(const QString& rulePath, const QByteArray& ruleMethod, const QByteArray& method,
                            const QString& path) {
    // An empty rule method matches every method.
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

void FaultInjector::alterNext(const QString& path, int count, const std::string& pointer, const Json& value,
                              const QByteArray& method) {
    if (count > 0 && !pointer.empty())
        m_counted.push_back({path, method.toUpper(), count, false, {}, pointer, value});
}

HttpResponse FaultInjector::alter(const HttpResponse& response, const Decision& decision) {
    // Parsing without exceptions marks a non-JSON body as discarded, and the answer is then
    // returned untouched.
    Json body = Json::parse(response.body.begin(), response.body.end(), nullptr, /*allow_exceptions=*/false);
    if (body.is_discarded())
        return response;
    try {
        // Assigning through a JSON pointer creates missing object keys. A pointer that cannot
        // apply, such as a name token into an array, throws.
        body[Json::json_pointer(decision.pointer)] = decision.value;
    } catch (const Json::exception&) {
        return response; // the pointer does not fit this answer
    }
    HttpResponse altered = response;
    altered.body = QByteArray::fromStdString(body.dump());
    return altered;
}

void FaultInjector::setDelay(const QString& path, int ms, const QByteArray& method) {
    const QByteArray m = method.toUpper();
    // A rule with the same path and method is replaced. An empty method is a separate rule from
    // "GET".
    std::erase_if(m_delays, [&](const DelayRule& r) { return r.path == path && r.method == m; });
    if (ms > 0)
        m_delays.push_back({path, m, ms});
}

void FaultInjector::holdAnswers(const QString& path, const QByteArray& method) {
    m_holds.emplace_back(path, method.toUpper());
}

void FaultInjector::clear() {
    m_counted.clear();
    m_delays.clear();
    m_holds.clear();
}

FaultInjector::Decision FaultInjector::decide(const QByteArray& method, const QString& path) {
    Decision decision;
    for (const DelayRule& rule : m_delays) {
        if (matches(rule.path, rule.method, method, path))
            decision.delayMs = std::max(decision.delayMs, rule.ms);
    }
    decision.hold = std::any_of(m_holds.begin(), m_holds.end(), [&](const auto& rule) {
        return matches(rule.first, rule.second, method, path);
    });
    auto it = std::find_if(m_counted.begin(), m_counted.end(),
                           [&](const CountedRule& r) { return matches(r.path, r.method, method, path); });
    if (it == m_counted.end())
        return decision;
    // Drop outranks Alter, which outranks Respond. Example: respondNext("/x", 2, r) answers r to
    // the next two matching requests, and the third is handled normally.
    decision.action = it->drop ? Action::Drop : !it->pointer.empty() ? Action::Alter : Action::Respond;
    decision.response = it->response;
    decision.pointer = it->pointer;
    decision.value = it->value;
    if (--it->remaining <= 0)
        m_counted.erase(it);
    return decision;
}

} // namespace zorvan::demo
