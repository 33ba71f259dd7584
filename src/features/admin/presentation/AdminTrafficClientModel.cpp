/*
 * Maps each traffic client to the roles that QML reads. Only the title is a stored field. The
 * other texts, and whether the client has an id, are computed from the client each time a role is
 * read.
 */
#include "AdminTrafficClientModel.h"

namespace zorvan {

namespace {

using TrafficClient = AdminTrafficClient;

// The entries are listed in the same order as the Role enum, title first and rowName last;
// hasClientId is true only when clientId holds a number.
const RecordRole<TrafficClient> trafficRoles[] = {
    {"title", recordField<&TrafficClient::title>},
    {"onlineLine", [](const TrafficClient& c) -> QVariant { return c.onlineLine(); }},
    {"activityLine", [](const TrafficClient& c) -> QVariant { return c.activityLine(); }},
    {"ipLine", [](const TrafficClient& c) -> QVariant { return c.ipLine(); }},
    {"hasClientId", [](const TrafficClient& c) -> QVariant { return c.clientId.has_value(); }},
    {"rowName", [](const TrafficClient& c) -> QVariant { return c.rowName(); }},
};

} // namespace

// A card without a number for its client id is never matched.
AdminTrafficClientModel::AdminTrafficClientModel(QObject* parent)
    : RecordListModel(
          trafficRoles, [](const TrafficClient& c) { return c.clientId; }, parent) {}

} // namespace zorvan
