#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zorvan {

// Google sign-in. The desktop edition carries no Google client configuration, so the sign-in page
// hides that section and nothing here is ever asked for a token.
class GoogleSignInService {
public:
    bool isConfigured() const { return false; }

    // Without a client configuration there is no ID token to obtain: throws StateError.
    QCoro::Task<std::optional<QString>> obtainIdToken(QString serverClientId = {});
};

} // namespace zorvan
