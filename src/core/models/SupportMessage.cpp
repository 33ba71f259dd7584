/*
 * Reads one support message. The object check runs before any JsonReader is built, so a non-object
 * returns the default message. The text takes "body" first and "message" second.
 */
#include "core/models/SupportMessage.h"

#include "core/json/JsonReader.h"

namespace zorvan {

SupportMessage SupportMessage::fromJson(const Json& json) {
    SupportMessage m;
    if (!json.is_object())
        return m;
    const JsonReader r(json, "support_message");
    m.fromClient = r.textOrNull("author_role") == QLatin1String("client");
    if (auto body = r.textOrNull("body"))
        m.text = std::move(*body);
    else
        m.text = r.textOrNull("message").value_or(QString());
    m.createdAt = r.textOrNull("created_at");
    return m;
}

} // namespace zorvan
