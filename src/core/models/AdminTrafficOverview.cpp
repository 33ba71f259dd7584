/*
 * Reads the whole traffic answer in one loop over its top-level keys, handing each known key to
 * AdminTrafficClient's lenient helpers and passing over the rest. The JsonReader is built only to
 * reject an answer that is not an object; after that, no read throws.
 */
#include "core/models/AdminTrafficOverview.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminTrafficOverview AdminTrafficOverview::fromJson(const Json& answer) {
    const Json& object = JsonReader(answer, "admin_traffic").raw();
    using C = AdminTrafficClient;
    AdminTrafficOverview o;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "summary") {
            o.onlineNow = C::textForm(C::member(value, "online_now"));
            o.trafficBytes = C::number(C::member(value, "traffic_bytes"));
        } else if (key == "generated_at") {
            if (value.is_string())
                o.generatedAt = toQString(value.get_ref<const std::string&>());
        } else if (key == "errors") {
            if (!value.is_array())
                continue;
            o.errors.reserve(qsizetype(value.size()));
            for (const Json& item : value)
                o.errors << C::textForm(&item).value_or(QStringLiteral("null"));
        } else if (key == "clients") {
            if (!value.is_array())
                continue;
            o.clients.reserve(qsizetype(value.size()));
            for (const Json& client : value)
                o.clients.append(C::fromJson(client));
        }
    }
    return o;
}

} // namespace zorvan
