/*
 * Assembles the client details from their nested parts, each handed to its own record's fromJson,
 * plus the notes text.
 */
#include "core/models/AdminClientDetails.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminClientDetails AdminClientDetails::fromJson(const Json& json) {
    const JsonReader r(json, "admin_client_details");
    AdminClientDetails v;
    // A missing client or subscription is read as an empty object, giving an all-default record
    // instead of failing.
    v.client = AdminClientRow::fromJson(r.objectOrEmpty("client"));
    v.subscription = AdminSubscriptionInfo::fromJson(r.objectOrEmpty("subscription"));
    // A missing devices or payments array yields an empty list.
    v.devices = JsonReader::objectRecords<AdminDeviceRow>(r.arrayOrNull("devices"));
    v.payments = JsonReader::objectRecords<AdminClientPayment>(r.arrayOrNull("payments"));
    v.notes = r.optText("notes");
    return v;
}

} // namespace zorvan
