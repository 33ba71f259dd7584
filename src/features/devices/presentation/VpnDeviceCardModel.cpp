/*
 * Exposes each VPN device card's fields to QML as roles and gives the base model a key per card,
 * its deviceId, so the same device can be matched across updates.
 */
#include "VpnDeviceCardModel.h"

namespace zorvan {

namespace {

// Listed in the Role enum order; only the name entry passes a third argument, true.
const RecordRole<VpnDeviceCard> deviceRoles[] = {
    {"deviceId", recordField<&VpnDeviceCard::deviceId>},
    {"name", recordField<&VpnDeviceCard::name>, true},
    {"subtitle", recordField<&VpnDeviceCard::subtitle>},
    {"usedHere", recordField<&VpnDeviceCard::usedHere>},
    {"showUseHere", recordField<&VpnDeviceCard::showUseHere>},
    {"useHereEnabled", recordField<&VpnDeviceCard::useHereEnabled>},
    {"showLinks", recordField<&VpnDeviceCard::showLinks>},
    {"showRename", recordField<&VpnDeviceCard::showRename>},
    {"showDisable", recordField<&VpnDeviceCard::showDisable>},
    {"showRetry", recordField<&VpnDeviceCard::showRetry>},
    {"actionsEnabled", recordField<&VpnDeviceCard::actionsEnabled>},
};

} // namespace

// deviceId is always wrapped in an optional, so every card has a key, including one left at its
// default of 0.
VpnDeviceCardModel::VpnDeviceCardModel(QObject* parent)
    : RecordListModel(
          deviceRoles, [](const VpnDeviceCard& c) { return std::optional(c.deviceId); }, parent) {}

} // namespace zorvan
