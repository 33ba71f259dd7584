/*
 * Backs the session card list with the generic record list model. A table names one role for each
 * SessionCard field, and the constructor hands that table and a row-key function to the base
 * class.
 */
#include "SessionCardModel.h"

namespace zorvan {

namespace {

// Role names and the SessionCard fields they read, listed in the same order as the Role enum in
// the header.
const RecordRole<SessionCard> sessionRoles[] = {
    {"sessionId", recordField<&SessionCard::sessionId>},
    {"current", recordField<&SessionCard::current>},
    {"stateBadge", recordField<&SessionCard::stateBadge>},
    {"stateBadgePositive", recordField<&SessionCard::stateBadgePositive>},
    {"name", recordField<&SessionCard::name>, true},
    {"platform", recordField<&SessionCard::platform>},
    {"appVersion", recordField<&SessionCard::appVersion>},
    {"osVersion", recordField<&SessionCard::osVersion>},
    {"lastSeen", recordField<&SessionCard::lastSeen>},
    {"shortUid", recordField<&SessionCard::shortUid>},
    {"created", recordField<&SessionCard::created>},
    {"updated", recordField<&SessionCard::updated>},
    {"showButton", recordField<&SessionCard::showButton>},
    {"buttonLabel", recordField<&SessionCard::buttonLabel>},
    {"revoking", recordField<&SessionCard::revoking>},
    {"actionDescription", recordField<&SessionCard::actionDescription>},
};

} // namespace

// The key of each card is its sessionId wrapped in an optional, so two cards with the same
// sessionId have the same key.
SessionCardModel::SessionCardModel(QObject* parent)
    : RecordListModel(
          sessionRoles, [](const SessionCard& c) { return std::optional(c.sessionId); }, parent) {}

} // namespace zorvan
