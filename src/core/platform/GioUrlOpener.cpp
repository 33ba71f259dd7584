#include "core/platform/GioUrlOpener.h"

// GIO names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QLibrary>
#include <QLoggingCategory>

namespace zorvan {

namespace {

Q_LOGGING_CATEGORY(lcGio, "zorvan.platform")

bool usable(const QUrl& url) {
    return url.isValid() && !url.scheme().isEmpty();
}

// GIO is loaded the first time a link is looked at, not with the program: it and what it pulls in
// (GObject, libmount, libselinux …) cost every start their loading, and most starts open no link.
struct Gio {
    GAppInfo* (*defaultForUriScheme)(const char*) = nullptr;
    gboolean (*launchDefaultForUri)(const char*, GAppLaunchContext*, GError**) = nullptr;
    void (*objectUnref)(gpointer) = nullptr;
    void (*errorFree)(GError*) = nullptr;

    bool usable() const { return defaultForUriScheme && launchDefaultForUri && objectUnref && errorFree; }
};

template <typename Function> void resolve(QLibrary& library, Function& function, const char* name) {
    function = reinterpret_cast<Function>(library.resolve(name));
}

// Stays loaded for the rest of the run.
const Gio& gio() {
    static const Gio loaded = [] {
        Gio functions;
        QLibrary library(QStringLiteral("gio-2.0"), 0);
        if (!library.load()) {
            qCWarning(lcGio) << "cannot load GIO, links will not open:" << library.errorString();
            return functions;
        }
        resolve(library, functions.defaultForUriScheme, "g_app_info_get_default_for_uri_scheme");
        resolve(library, functions.launchDefaultForUri, "g_app_info_launch_default_for_uri");
        resolve(library, functions.objectUnref, "g_object_unref");
        resolve(library, functions.errorFree, "g_error_free");
        if (!functions.usable())
            qCWarning(lcGio) << "GIO lacks a function, links will not open";
        return functions;
    }();
    return loaded;
}

} // namespace

bool GioUrlOpener::hasHandlerFor(const QString& scheme) {
    const Gio& g = gio();
    if (scheme.isEmpty() || !g.usable())
        return false;
    const QByteArray name = scheme.toLower().toUtf8();
    GAppInfo* info = g.defaultForUriScheme(name.constData());
    if (!info)
        return false;
    g.objectUnref(info);
    return true;
}

bool GioUrlOpener::launch(const QUrl& url) {
    if (!usable(url) || !hasHandlerFor(url.scheme()))
        return false;
    const Gio& g = gio();
    const QByteArray uri = url.toEncoded();
    GError* error = nullptr;
    const gboolean launched = g.launchDefaultForUri(uri.constData(), nullptr, &error);
    if (error)
        g.errorFree(error);
    return launched;
}

QCoro::Task<bool> GioUrlOpener::canOpen(QUrl url) {
    co_return usable(url) && hasHandlerFor(url.scheme());
}

QCoro::Task<bool> GioUrlOpener::open(QUrl url) {
    co_return launch(url);
}

} // namespace zorvan
