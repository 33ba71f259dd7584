#pragma once

#include "core/platform/UrlOpener.h"

#include <QString>

namespace zorvan {

// Hands links to the desktop's registered handlers through GIO. Unlike a plain xdg-open, this can
// tell that no application is registered for a scheme ("happ://" without Happ installed) and then
// answers false. The handler is looked up afresh on every call, so an app installed while the
// program runs is found (GIO watches the application dirs and drops its cache on changes).
class GioUrlOpener : public UrlOpener {
public:
    QCoro::Task<bool> canOpen(QUrl url) override;
    QCoro::Task<bool> open(QUrl url) override;

    // Whether an application is registered as the default for the URI scheme (case-insensitive).
    static bool hasHandlerFor(const QString& scheme);
    // Launches the default application for the URI; false when there is none or it cannot start.
    static bool launch(const QUrl& url);
};

} // namespace zorvan
