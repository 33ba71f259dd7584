/*
 * Provides one process-wide PlatformServices, created on the first instance() call and never
 * deleted. create() hands QML that same object and marks it C++-owned, so the engine does not
 * delete it.
 */
#include "PlatformServices.h"

#include <QQmlEngine>

namespace zorvan {

PlatformServices::PlatformServices(QObject* parent) : QObject(parent) {}

PlatformServices* PlatformServices::instance() {
    static PlatformServices* services = new PlatformServices(nullptr);
    return services;
}

PlatformServices* PlatformServices::create(QQmlEngine*, QJSEngine*) {
    PlatformServices* services = instance();
    QQmlEngine::setObjectOwnership(services, QQmlEngine::CppOwnership);
    return services;
}

} // namespace zorvan
