#include "ShellDestinationModel.h"

namespace zorvan {

const QList<ShellDestinationModel::Destination>& ShellDestinationModel::destinations() {
    // The icon font has filled glyphs only; where it has an outline form (person) that one marks the
    // unselected state.
    static const QList<Destination> list = {
        {"/home", "Главная", "home", "home"},
        {"/access", "Подключение", "power_settings_new", "power_settings_new"},
        {"/split-tunnel", "Приложения", "grid_view", "grid_view"},
        {"/profile", "Профиль", "person_outline", "person"},
        {"/settings", "Настройки", "settings", "settings"},
    };
    return list;
}

int ShellDestinationModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(destinations().size());
}

QVariant ShellDestinationModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Destination& d = destinations().at(index.row());
    switch (role) {
    case PathRole:
        return d.path;
    case Qt::DisplayRole:
    case LabelRole:
        return d.label;
    case IconRole:
        return d.icon;
    case SelectedIconRole:
        return d.selectedIcon;
    }
    return {};
}

QHash<int, QByteArray> ShellDestinationModel::roleNames() const {
    return {{PathRole, "path"}, {LabelRole, "label"}, {IconRole, "icon"}, {SelectedIconRole, "selectedIcon"}};
}

} // namespace zorvan
