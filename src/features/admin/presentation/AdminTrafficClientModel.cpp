#include "AdminTrafficClientModel.h"

namespace zorvan {

namespace {

using Client = AdminTrafficClient;

const RecordRole<Client> roles[] = {
    {"title", [](const Client& c) -> QVariant { return c.title; }},
    {"onlineLine", [](const Client& c) -> QVariant { return c.onlineLine(); }},
    {"activityLine", [](const Client& c) -> QVariant { return c.activityLine(); }},
    {"ipLine", [](const Client& c) -> QVariant { return c.ipLine(); }},
    {"hasClientId", [](const Client& c) -> QVariant { return c.clientId.has_value(); }},
    {"rowName", [](const Client& c) -> QVariant { return c.rowName(); }},
};

} // namespace

// A card without a number for its client id is never matched.
AdminTrafficClientModel::AdminTrafficClientModel(QObject* parent)
    : RecordListModel(roles, [](const Client& c) { return c.clientId; }, parent) {}

} // namespace zorvan
