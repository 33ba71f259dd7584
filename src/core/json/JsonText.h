#pragma once

#include "core/json/Json.h"

namespace zorvan {

// A value as the service sent it, for showing: a string as it is, anything else as its JSON text
// (5 gives "5", 99.5 gives "99.5").
inline QString shownText(const Json& value) {
    if (value.is_string())
        return toQString(value.get_ref<const std::string&>());
    return toQString(value.dump());
}

} // namespace zorvan
