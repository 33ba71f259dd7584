#include "AdminTileModel.h"

namespace zorvan {

int AdminTileModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant AdminTileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_tiles.size())
        return {};
    const Tile& tile = m_tiles.at(index.row());
    switch (role) {
    case LabelRole:
        return tile.label;
    case ValueRole:
        return tile.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminTileModel::roleNames() const {
    return {{LabelRole, "label"}, {ValueRole, "value"}};
}

void AdminTileModel::setTiles(QList<Tile> tiles) {
    if (tiles == m_tiles)
        return;
    if (tiles.size() == m_tiles.size()) {
        m_tiles = std::move(tiles);
        emit dataChanged(index(0), index(int(m_tiles.size()) - 1));
        return;
    }
    beginResetModel();
    m_tiles = std::move(tiles);
    endResetModel();
}

} // namespace zorvan
