#include "core/platform/GioUrlOpener.h"

// GIO names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace zorvan {

namespace {

bool usable(const QUrl& url) {
    return url.isValid() && !url.scheme().isEmpty();
}

} // namespace

bool GioUrlOpener::hasHandlerFor(const QString& scheme) {
    if (scheme.isEmpty())
        return false;
    const QByteArray name = scheme.toLower().toUtf8();
    GAppInfo* info = g_app_info_get_default_for_uri_scheme(name.constData());
    if (!info)
        return false;
    g_object_unref(info);
    return true;
}

bool GioUrlOpener::launch(const QUrl& url) {
    if (!usable(url) || !hasHandlerFor(url.scheme()))
        return false;
    const QByteArray uri = url.toEncoded();
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error);
    if (error)
        g_error_free(error);
    return launched;
}

QCoro::Task<bool> GioUrlOpener::canOpen(QUrl url) {
    co_return usable(url) && hasHandlerFor(url.scheme());
}

QCoro::Task<bool> GioUrlOpener::open(QUrl url) {
    co_return launch(url);
}

} // namespace zorvan
