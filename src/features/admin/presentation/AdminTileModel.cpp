/*
 * Gives QML each tile's label and value; unlike the other card models, no key function is passed
 * to the base model.
 */
#include "AdminTileModel.h"

namespace zorvan {

namespace {

const RecordRole<AdminTile> tileRoles[] = {
    {"label", recordField<&AdminTile::label>},
    {"value", recordField<&AdminTile::value>},
};

} // namespace

AdminTileModel::AdminTileModel(QObject* parent) : RecordListModel(tileRoles, parent) {}

} // namespace zorvan
