#pragma once

#include "core/session/SessionController.h"

#include <QtQml/qqml.h>

namespace zorvan {

// Makes the session controller a QML type, so pages can declare `required property SessionController`.
struct SessionControllerForeign {
    Q_GADGET
    QML_FOREIGN(zorvan::SessionController)
    QML_NAMED_ELEMENT(SessionController)
    QML_UNCREATABLE("the process-wide session controller comes from the route")
};

} // namespace zorvan
