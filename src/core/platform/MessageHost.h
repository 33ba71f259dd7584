#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace zorvan {

// Bottom messages: floating, shown for a few seconds, optionally with one action.
class MessageHost {
public:
    struct Action {
        QString label;
        std::function<void()> callback;
    };

    static constexpr std::chrono::milliseconds defaultDuration{4000};

    virtual ~MessageHost() = default;

    // A new message replaces the one on screen.
    virtual void showMessage(const QString& text, Action action = {}) = 0;
};

} // namespace zorvan
