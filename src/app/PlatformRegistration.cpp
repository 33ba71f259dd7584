/*
 * Runs each registration step under its own catch, counts the steps that throw and reports each
 * failure with its facility name and error text. Reports go to the given reporter, or to stderr
 * when none is given.
 */
#include "PlatformRegistration.h"

#include <cstdio>
#include <exception>

namespace zorvan {

int PlatformRegistration::run(const QList<Step>& steps, const Reporter& report) {
    int failures = 0;
    for (const Step& step : steps) {
        QString error;
        try {
            step.run();
            // A step that returns skips the count and the report. Three steps whose second throws
            // give one report and a result of 1.
            continue;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("unknown error");
        }
        ++failures;
        const QString line = QStringLiteral("zorvan: registering %1 failed: %2").arg(step.facility, error);
        if (report)
            report(line);
        else
            std::fprintf(stderr, "%s\n", qPrintable(line));
    }
    return failures;
}

} // namespace zorvan
