#pragma once

#include "features/split_tunnel/application/SplitTunnelController.h"

#include <QtQml/qqml.h>

namespace zorvan {

// Makes the split-tunnel settings a QML type, so its page can declare `required property
// SplitTunnelController`.
struct SplitTunnelControllerForeign {
    Q_GADGET
    QML_FOREIGN(zorvan::SplitTunnelController)
    QML_NAMED_ELEMENT(SplitTunnelController)
    QML_UNCREATABLE("the process-wide split-tunnel settings come from the route")
};

} // namespace zorvan
