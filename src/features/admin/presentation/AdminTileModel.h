#pragma once

#include "shared/frame/RecordListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

struct AdminTile {
    QString label;
    QString value;
    bool operator==(const AdminTile&) const = default;
};

// The figures of a dashboard grid: a value over its label. Tiles are matched by their place, so new
// figures change the values in place (no delegates rebuilt).
class AdminTileModel : public RecordListModel<AdminTile> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
public:
    enum Role {
        LabelRole = Qt::UserRole + 1, // [label] the figure's name
        ValueRole,                    // [value] the figure as text
    };
    Q_ENUM(Role)

    using Tile = AdminTile;

    explicit AdminTileModel(QObject* parent = nullptr);

    const QList<Tile>& tiles() const { return rows(); }
    void setTiles(QList<Tile> tiles) { setRows(std::move(tiles)); }
};

} // namespace zorvan
