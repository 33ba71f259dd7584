#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One message of a support conversation. Missing or mistyped fields take their defaults, and an
// element that is not an object is an empty message from support: the conversation still shows.
struct SupportMessage {
    bool fromClient = false;          // "author_role" is the text "client"
    QString text;                     // "body", else "message" (each only when a text), else empty
    std::optional<QString> createdAt; // "created_at" when it is a text

    // Never throws.
    static SupportMessage fromJson(const Json& json);
    bool operator==(const SupportMessage&) const = default;
};

} // namespace zorvan
