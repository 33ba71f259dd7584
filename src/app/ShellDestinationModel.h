#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The five destinations of the navigation shell, in their fixed order.
class ShellDestinationModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppShellState")
public:
    // The icon is drawn from SVG path data on a 24 x 24 grid (the icon font has no outline forms):
    // the outline form strokes `icon`; the filled form fills `selectedIcon` (even-odd) and strokes
    // `selectedCutout` over it in the indicator's colour.
    struct Destination {
        QString path;
        QString label;
        QString icon;
        QString selectedIcon;
        QString selectedCutout;
    };
    enum Role { PathRole = Qt::UserRole + 1, LabelRole, IconRole, SelectedIconRole, SelectedCutoutRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    static const QList<Destination>& destinations();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zorvan
