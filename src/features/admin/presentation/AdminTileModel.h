#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The figures of a dashboard grid: a value over its label.
class AdminTileModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
public:
    enum Role {
        LabelRole = Qt::UserRole + 1, // [label] the figure's name
        ValueRole,                    // [value] the figure as text
    };
    Q_ENUM(Role)

    struct Tile {
        QString label;
        QString value;
        bool operator==(const Tile&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Tile>& tiles() const { return m_tiles; }
    // Same number of tiles: values change in place (no delegates rebuilt).
    void setTiles(QList<Tile> tiles);

private:
    QList<Tile> m_tiles;
};

} // namespace zorvan
