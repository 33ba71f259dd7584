#pragma once

#include "core/json/Json.h"

#include <optional>

namespace zorvan {

// A value as the service sent it, for showing: a string as it is, anything else as its JSON text
// (5 gives "5", 99.5 gives "99.5").
inline QString shownText(const Json& value) {
    if (value.is_string())
        return toQString(value.get_ref<const std::string&>());
    return toQString(value.dump());
}

// The string under `key` of an object, leniently: nullopt when `object` is no object or the value is
// absent or not a string.
inline std::optional<QString> stringField(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object.at(key).is_string())
        return std::nullopt;
    return toQString(object.at(key).get_ref<const std::string&>());
}

} // namespace zorvan
