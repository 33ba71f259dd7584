#pragma once

#include "core/platform/AppLifecycle.h"

namespace zorvan {

// resumed() when the application becomes active again: an activation that follows a time inactive
// after having been active once. The first activation at start-up is not a resumption.
class QtAppLifecycle : public AppLifecycle {
    Q_OBJECT
public:
    explicit QtAppLifecycle(QObject* parent = nullptr);

    // Feeds one state change; connected to QGuiApplication::applicationStateChanged.
    void handleStateChange(Qt::ApplicationState state);

private:
    bool m_wasActive = false;
    bool m_leftActive = false;
};

} // namespace zorvan
