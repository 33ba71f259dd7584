/*
 * Builds the connection JSON of one VPN device from its uuid and a fixed location table. The
 * subscription URL is made from the uuid and reused in the app import links. Every location
 * appears under "servers" with its own VLESS link. "manual_urls" gets only the enabled locations,
 * and only while hasLinks holds for the account.
 */
#include "ConnectionProfile.h"

#include "Account.h"

namespace zorvan::demo {

namespace {

// `fragment` is already percent-encoded and becomes the link label after '#'.
struct Location {
    const char* code;
    const char* name;
    const char* displayName;
    const char* countryCode;
    const char* domain;
    const char* fragment;
    bool enabled;
};

// The disabled entry is still listed under "servers", but its link never reaches "manual_urls".
const Location kLocations[] = {
    {"nl-ams", "Amsterdam", "Нидерланды, Амстердам", "NL", "nl1.zorvan.example", "Amsterdam%20NL", true},
    {"de-fra", "Frankfurt", "Германия, Франкфурт", "DE", "de1.zorvan.example", "Frankfurt%20DE", true},
    {"fi-hel", "Helsinki", "Финляндия, Хельсинки", "FI", "fi1.zorvan.example", "Helsinki%20FI", true},
    {"tr-ist", "Istanbul", "Турция, Стамбул", "TR", "tr1.zorvan.example", "Istanbul%20TR", false},
};

std::string vlessLink(const QString& uuid, const Location& l) {
    return "vless://" + toStd(uuid) + "@" + l.domain + ":443?type=ws&security=tls#" + l.fragment;
}

} // namespace

bool ConnectionProfile::hasLinks(const Account& account, const QDateTime& now) {
    return account.subscription.isActiveAt(now) && !account.manualUrlsEmpty;
}

Json ConnectionProfile::forDevice(const Account& account, const VpnDevice& device, const QDateTime& now) {
    const std::string subscriptionUrl = "https://sub.zorvan.example/s/" + toStd(device.uuid);
    Json servers = Json::array();
    Json manualUrls = Json::array();
    const bool links = hasLinks(account, now);
    for (const Location& l : kLocations) {
        const std::string link = vlessLink(device.uuid, l);
        servers.push_back(Json{{"code", l.code},
                               {"name", l.name},
                               {"display_name", l.displayName},
                               {"country_code", l.countryCode},
                               {"domain", l.domain},
                               {"manual_url", link},
                               {"enabled", l.enabled}});
        // The link is built for every location, but only enabled ones are offered as manual URLs.
        if (l.enabled && links)
            manualUrls.push_back(link);
    }
    // "manual_url" is the first enabled link, which is Amsterdam with the table above. It is JSON
    // null when the subscription is inactive or manualUrlsEmpty is set.
    const Json manualUrl = manualUrls.empty() ? Json(nullptr) : manualUrls.front();
    return Json{{"type", "vless"},
                {"subscription_url", subscriptionUrl},
                {"happ_import_url", "happ://add/" + subscriptionUrl},
                {"happ_connect_url", "https://connect.zorvan.example/happ/" + toStd(device.uuid)},
                {"hiddify_import_url", "hiddify://import/" + subscriptionUrl + "#Zorvan"},
                {"hiddify_connect_url", "https://connect.zorvan.example/hiddify/" + toStd(device.uuid)},
                {"device_id", device.id},
                {"device_name", toStd(device.name)},
                {"manual_url", manualUrl},
                {"manual_urls", std::move(manualUrls)},
                {"supports", Json::array({"android", "ios", "windows", "macos", "linux"})},
                {"servers", std::move(servers)}};
}

} // namespace zorvan::demo
