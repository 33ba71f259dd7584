#pragma once

#include "core/api/AdminApi.h"

#include <stdexcept>

namespace zorvan {

// The page's admin API for a request made now. A page without one fails the request, and the page
// shows that failure with its own fallback text.
inline AdminApi& requireAdminApi(AdminApi* api) {
    if (!api)
        throw std::logic_error("the page has no admin API");
    return *api;
}

} // namespace zorvan
