/*
 * Maps each AdminListEntry field to its QML role name, in the same order as the Role enum. No
 * row-key function is passed, unlike the client list.
 */
#include "AdminEntryListModel.h"

namespace zorvan {

namespace {

const RecordRole<AdminListEntry> entryRoles[] = {
    {"icon", recordField<&AdminListEntry::icon>},
    {"title", recordField<&AdminListEntry::title>},
    {"subtitle", recordField<&AdminListEntry::subtitle>},
    {"badgeLabel", recordField<&AdminListEntry::badgeLabel>},
    {"badgePositive", recordField<&AdminListEntry::badgePositive>},
};

} // namespace

AdminEntryListModel::AdminEntryListModel(QObject* parent) : RecordListModel(entryRoles, parent) {}

} // namespace zorvan
