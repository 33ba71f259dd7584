#pragma once

#include "core/models/ClientProfile.h"

namespace zorvan {

// The answer of "/me": the profile and the administrator flag.
struct MeSnapshot {
    ClientProfile profile;
    bool isAdmin = false;

    bool operator==(const MeSnapshot&) const = default;
};

} // namespace zorvan
