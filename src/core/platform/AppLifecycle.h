#pragma once

#include <QObject>

namespace zorvan {

// Tells when the window becomes active again.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void resumed();
};

} // namespace zorvan
