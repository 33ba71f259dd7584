#pragma once

#include <QString>

#include <functional>

namespace zorvan::demo {

class AuthState;
class DemoStore;

// What the handler groups share.
struct ServiceDeps {
    DemoStore& store;
    AuthState& auth;
    std::function<void(const QString&)> announce; // console lines such as the issued codes
    std::function<QString()> baseUrl;             // "http://127.0.0.1:PORT"
};

} // namespace zorvan::demo
