#pragma once

#include "HttpResponse.h"
#include "JsonUtil.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace zorvan::demo {

// Scripted misbehaviour per exact path (and optionally method): canned answers, dropped
// connections, delays. Counted rules are used up in the order they were added.
class FaultInjector {
public:
    enum class Action { Handle, Respond, Drop, Alter };
    struct Decision {
        Action action = Action::Handle;
        HttpResponse response; // for Respond
        std::string pointer;   // for Alter: where in the real answer
        Json value;            // for Alter: what goes there
        int delayMs = 0;
        bool hold = false; // handled now, answered when the held answers are released
    };

    void respondNext(const QString& path, int count, const HttpResponse& response,
                     const QByteArray& method = {});
    void dropNext(const QString& path, int count, const QByteArray& method = {});
    // The real answer, with the value at the JSON pointer replaced (or added).
    void alterNext(const QString& path, int count, const std::string& pointer, const Json& value,
                   const QByteArray& method = {});
    // Applies an Alter decision to the handler's answer; answers that are not JSON stay as they are.
    static HttpResponse alter(const HttpResponse& response, const Decision& decision);
    // 0 removes the delay.
    void setDelay(const QString& path, int ms, const QByteArray& method = {});
    void holdAnswers(const QString& path, const QByteArray& method = {});
    void stopHolding() { m_holds.clear(); }
    void clear();

    // Consumes one use of the first matching counted rule.
    Decision decide(const QByteArray& method, const QString& path);

private:
    struct CountedRule {
        QString path;
        QByteArray method;
        int remaining = 0;
        bool drop = false;
        HttpResponse response;
        std::string pointer; // non-empty: alter the real answer
        Json value;
    };
    struct DelayRule {
        QString path;
        QByteArray method;
        int ms = 0;
    };
    static bool matches(const QString& rulePath, const QByteArray& ruleMethod, const QByteArray& method,
                        const QString& path);

    std::vector<CountedRule> m_counted;
    std::vector<DelayRule> m_delays;
    std::vector<std::pair<QString, QByteArray>> m_holds; // path, method
};

} // namespace zorvan::demo
