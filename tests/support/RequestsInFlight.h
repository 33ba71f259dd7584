#pragma once

#include "core/api/ApiClient.h"

#include <QNetworkReply>
#include <QTest>

#include <algorithm>

namespace zorvan::test {

// A request still on the way when its client goes never resumes its caller (the client's network
// managers delete the reply unfinished), so the caller's frames would stay allocated. The app's
// client lives as long as the process; a harness lets the last answers arrive before its client goes.
inline void waitForRequestsInFlight(const ApiClient& client, int timeoutMs = 10000) {
    QTest::qWaitFor(
        [&client] {
            const auto replies = client.findChildren<QNetworkReply*>();
            return std::none_of(replies.begin(), replies.end(),
                                [](QNetworkReply* r) { return r->isRunning(); });
        },
        timeoutMs);
}

} // namespace zorvan::test
