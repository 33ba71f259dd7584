#include "AdminTileModel.h"

namespace zorvan {

namespace {

const RecordRole<AdminTile> tileRoles[] = {
    {"label", [](const AdminTile& t) -> QVariant { return t.label; }},
    {"value", [](const AdminTile& t) -> QVariant { return t.value; }},
};

} // namespace

AdminTileModel::AdminTileModel(QObject* parent) : RecordListModel(tileRoles, parent) {}

} // namespace zorvan
