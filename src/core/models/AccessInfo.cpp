/*
 * Builds AccessInfo from the service's access object and derives the values the interface reads
 * from it. fromJson reads the top-level flags, then the nested "vpn" object, whose three lists are
 * filtered element by element. preferredHappUrl and serversList are computed on each call from the
 * stored fields, not kept.
 */
#include "core/models/AccessInfo.h"

#include "core/json/JsonReader.h"
#include "core/json/JsonText.h"

#include <QVariant>

namespace zorvan {

AccessInfo AccessInfo::fromJson(const Json& json) {
    const JsonReader r(json, "access");
    AccessInfo a;
    a.access = r.flag("access");
    a.subscriptionActive = r.flag("subscription_active");
    a.expiresAt = r.optText("expires_at");

    // When optObject gives nothing for "vpn", an empty object is read instead, so every VPN field
    // keeps its default rather than failing.
    const Json vpnJson = r.optObject("vpn").value_or(Json::object());
    const JsonReader vpn(vpnJson, "access.vpn");
    a.type = vpn.optText("type");
    a.subscriptionUrl = vpn.optText("subscription_url");
    a.happImportUrl = vpn.optText("happ_import_url");
    a.happConnectUrl = vpn.optText("happ_connect_url");
    a.hiddifyImportUrl = vpn.optText("hiddify_import_url");
    a.hiddifyConnectUrl = vpn.optText("hiddify_connect_url");
    a.deviceId = vpn.optInt("device_id");
    // Nothing from "device_name" is stored in the result; the call is made only for the reader's
    // check of that value.
    vpn.checkText("device_name");
    a.manualUrl = vpn.optText("manual_url");

    if (const auto urls = vpn.optArray("manual_urls")) {
        for (const Json& element : *urls) {
            // A non-string entry becomes its JSON text (5 gives "5"); an entry blank after
            // trimming, such as "  ", is dropped, but a kept entry is stored untrimmed.
            QString text = shownText(element);
            if (!text.trimmed().isEmpty())
                a.manualUrls.append(std::move(text));
        }
    }
    if (const auto supports = vpn.optArray("supports")) {
        // Unlike manualUrls, supports keeps every element, blank ones included.
        for (const Json& element : *supports)
            a.supports.append(shownText(element));
    }
    if (const auto servers = vpn.optArray("servers")) {
        for (const Json& element : *servers) {
            // Non-object entries are skipped silently, while an object with a wrongly typed field
            // still throws from AccessServerInfo::fromJson.
            if (element.is_object())
                a.servers.append(AccessServerInfo::fromJson(element));
        }
    }
    return a;
}

std::optional<QString> AccessInfo::preferredHappUrl() const {
    // A link of only white space counts as absent, so an import link of "  " falls through to the
    // subscription link.
    const QString happ = happImportUrl.value_or(QString()).trimmed();
    if (!happ.isEmpty())
        return happ;
    const QString subscription = subscriptionUrl.value_or(QString()).trimmed();
    if (!subscription.isEmpty())
        return subscription;
    return std::nullopt;
}

QVariantList AccessInfo::serversList() const {
    QVariantList list;
    // Each location is wrapped in a QVariant so the list can back the servers property.
    list.reserve(servers.size());
    for (const AccessServerInfo& s : servers)
        list.append(QVariant::fromValue(s));
    return list;
}

} // namespace zorvan
