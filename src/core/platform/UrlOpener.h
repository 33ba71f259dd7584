#pragma once

#include <QCoroTask>
#include <QUrl>

namespace zorvan {

// Hands a link to the application registered for its scheme (or the browser for http/https).
// Gives false when no application takes the link; never throws for that case.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual QCoro::Task<bool> canOpen(QUrl url) = 0;
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};

} // namespace zorvan
