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
    struct Destination {
        QString path;
        QString label;
        QString icon;         // Material Icons ligature, not selected
        QString selectedIcon; // ... and selected
    };
    enum Role { PathRole = Qt::UserRole + 1, LabelRole, IconRole, SelectedIconRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    static const QList<Destination>& destinations();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zorvan
