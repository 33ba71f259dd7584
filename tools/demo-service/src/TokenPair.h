/*
 * Holds an access token and a refresh token together as one value.
 */
#pragma once

#include <QString>

namespace zorvan::demo {

struct TokenPair {
    QString accessToken;
    QString refreshToken;
};

} // namespace zorvan::demo
