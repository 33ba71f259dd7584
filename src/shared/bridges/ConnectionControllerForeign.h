#pragma once

#include "features/access/application/ConnectionController.h"

#include <QtQml/qqml.h>

namespace zorvan {

// Makes the connection controller a known (not creatable) type to the access pages, so that the
// route's object can be handed to their state classes.
struct ConnectionControllerForeign {
    Q_GADGET
    QML_FOREIGN(zorvan::ConnectionController)
    QML_NAMED_ELEMENT(ConnectionController)
    QML_UNCREATABLE("the process-wide connection controller")
};

} // namespace zorvan
