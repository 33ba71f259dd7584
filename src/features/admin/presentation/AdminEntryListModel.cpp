#include "AdminEntryListModel.h"

namespace zorvan {

namespace {

const RecordRole<AdminListEntry> entryRoles[] = {
    {"icon", [](const AdminListEntry& e) -> QVariant { return e.icon; }},
    {"title", [](const AdminListEntry& e) -> QVariant { return e.title; }},
    {"subtitle", [](const AdminListEntry& e) -> QVariant { return e.subtitle; }},
    {"badgeLabel", [](const AdminListEntry& e) -> QVariant { return e.badgeLabel; }},
    {"badgePositive", [](const AdminListEntry& e) -> QVariant { return e.badgePositive; }},
};

} // namespace

AdminEntryListModel::AdminEntryListModel(QObject* parent) : RecordListModel(entryRoles, parent) {}

} // namespace zorvan
