/*
 * Builds a ClientProfile from the "client" JSON object one field at a time through a JsonReader
 * labelled "client". Per the header, a value of the wrong JSON type throws ParseError and ends the
 * whole parse.
 */
#include "core/models/ClientProfile.h"

#include "core/json/JsonReader.h"

namespace zorvan {

ClientProfile ClientProfile::fromJson(const Json& json) {
    const JsonReader r(json, "client");
    ClientProfile p;
    p.id = r.integer("id", 0);
    p.publicId = r.optText("public_id");
    // telegramId is read with text() and an empty QString fallback, unlike the optText fields
    // around it, so it is a plain QString and never std::nullopt.
    p.telegramId = r.text("telegram_id", QString());
    p.fullName = r.optText("full_name");
    p.login = r.optText("login");
    p.email = r.optText("email");
    p.status = r.optText("status");
    p.createdVia = r.optText("created_via");
    p.defaultLanguage = r.optText("default_language");
    p.isActive = r.flag("is_active");
    p.isPaid = r.flag("is_paid");
    p.paidUntil = r.optText("paid_until");
    // Not kept, but a wrong type still fails the record.
    r.checkText("last_login_at");
    r.checkText("created_at");
    r.checkText("updated_at");
    return p;
}

} // namespace zorvan
