/*
 * Supplies the navigation shell's destinations as a list model. A static list, built on first use,
 * holds each destination's path, label, outline icon, filled icon and optional cutout stroke. A
 * role table maps role names to these fields, and each model is filled from the list when
 * constructed.
 */
#include "ShellDestinationModel.h"

namespace zorvan {

// The function-local statics are built once, on the first call, and every model instance shares
// the one list.
const QList<ShellDestinationModel::Destination>& ShellDestinationModel::destinations() {
    static const QString house = QStringLiteral("M4 10.5 L12 3.8 L20 10.5 V20 H14.5 V14.5 H9.5 V20 H4 Z");
    static const QString squares =
        QStringLiteral("M4.5 4.5 H10.5 V10.5 H4.5 Z M13.5 4.5 H19.5 V10.5 H13.5 Z "
                       "M4.5 13.5 H10.5 V19.5 H4.5 Z M13.5 13.5 H19.5 V19.5 H13.5 Z");
    static const QString person = QStringLiteral("M15.5 8 A3.5 3.5 0 1 1 8.5 8 A3.5 3.5 0 1 1 15.5 8 Z "
                                                 "M5 20 C5 16.5 8 14.5 12 14.5 C16 14.5 19 16.5 19 20 Z");
    static const QString cogs = QStringLiteral(
        "M21.38 9.94 L21.38 14.06 L19.02 14.34 L18.62 15.31 L20.09 17.18 L17.18 20.09 L15.31 18.62 "
        "L14.34 19.02 L14.06 21.38 L9.94 21.38 L9.66 19.02 L8.69 18.62 L6.82 20.09 L3.91 17.18 L5.38 15.31 "
        "L4.98 14.34 L2.62 14.06 L2.62 9.94 L4.98 9.66 L5.38 8.69 L3.91 6.82 L6.82 3.91 L8.69 5.38 L9.66 4.98 "
        "L9.94 2.62 L14.06 2.62 L14.34 4.98 L15.31 5.38 L17.18 3.91 L20.09 6.82 L18.62 8.69 L19.02 9.66 Z ");
    // The two gear forms share the cog outline and differ only in the inner circle appended after
    // it.
    static const QString gear =
        cogs + QStringLiteral("M15.2 12 A3.2 3.2 0 1 0 8.8 12 A3.2 3.2 0 1 0 15.2 12 Z");
    // Filled, the stroke narrows the hole: it gets a larger circle to stay visible.
    static const QString filledGear = cogs + QStringLiteral("M16 12 A4 4 0 1 0 8 12 A4 4 0 1 0 16 12 Z");
    // Fields run path, label, icon, selectedIcon, selectedCutout; only the access destination has
    // a cutout, and the others leave it empty.
    static const QList<Destination> list = {
        {"/home", "Главная", house, house, {}},
        // The power symbol has no filled outline of its own: a filled disc with the symbol cut out.
        {"/access", "Подключение", QStringLiteral("M7.05 6.5 A7.6 7.6 0 1 0 16.95 6.5 M12 3 V11.5"),
         QStringLiteral("M22 12 A10 10 0 1 1 2 12 A10 10 0 1 1 22 12 Z"),
         QStringLiteral("M8.6 8.2 A5.3 5.3 0 1 0 15.4 8.2 M12 6 V12")},
        {"/split-tunnel", "Приложения", squares, squares, {}},
        {"/profile", "Профиль", person, person, {}},
        {"/settings", "Настройки", gear, filledGear, {}},
    };
    return list;
}

namespace {

// Listed in the same order as the `Role` enum's values, which start at `Qt::UserRole + 1`.
const RecordRole<ShellDestination> destinationRoles[] = {
    {"path", recordField<&ShellDestination::path>},
    {"label", recordField<&ShellDestination::label>, true},
    {"icon", recordField<&ShellDestination::icon>},
    {"selectedIcon", recordField<&ShellDestination::selectedIcon>},
    {"selectedCutout", recordField<&ShellDestination::selectedCutout>},
};

} // namespace

ShellDestinationModel::ShellDestinationModel(QObject* parent) : RecordListModel(destinationRoles, parent) {
    // The rows are set once here and not changed by this class afterwards.
    resetRows(destinations());
}

} // namespace zorvan
