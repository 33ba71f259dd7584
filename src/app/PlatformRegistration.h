#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace zorvan {

// Runs the registrations of the desktop facilities in order, each in its own guard: a failing one is
// reported (facility name and error) and the rest go on. Start-up never stops here.
class PlatformRegistration {
public:
    struct Step {
        QString facility;
        std::function<void()> run; // throws on failure
    };
    using Reporter = std::function<void(const QString& line)>;

    // Gives the number of failed registrations. The default reporter writes to stderr.
    static int run(const QList<Step>& steps, const Reporter& report = {});
};

} // namespace zorvan
