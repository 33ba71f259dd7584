/*
 * Reads a device's five connection links, passing each one through the local link helper so that
 * every link is checked the same way.
 */
#include "core/models/VpnDeviceLinks.h"

#include "core/json/JsonReader.h"

namespace zorvan {

namespace {

// A missing or non-text value becomes empty text, and trimming turns a value like "  " into empty
// text too. Empty text is reported as no link.
std::optional<QString> link(const JsonReader& r, const char* key) {
    const QString text = r.textOrNull(key).value_or(QString()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

VpnDeviceLinks VpnDeviceLinks::fromJson(const Json& json) {
    const JsonReader r(json, "vpn_device.subscription");
    VpnDeviceLinks l;
    l.subscriptionUrl = link(r, "subscription_url");
    l.happImportUrl = link(r, "happ_import_url");
    l.happConnectUrl = link(r, "happ_connect_url");
    l.hiddifyImportUrl = link(r, "hiddify_import_url");
    l.hiddifyConnectUrl = link(r, "hiddify_connect_url");
    return l;
}

} // namespace zorvan
