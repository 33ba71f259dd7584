#pragma once

#include "shared/frame/RecordListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The icon is drawn from SVG path data on a 24 x 24 grid (the icon font has no outline forms): the
// outline form strokes `icon`; the filled form fills `selectedIcon` (even-odd) and strokes
// `selectedCutout` over it in the indicator's colour.
struct ShellDestination {
    QString path;
    QString label;
    QString icon;
    QString selectedIcon;
    QString selectedCutout;
};

// The five destinations of the navigation shell, in their fixed order.
class ShellDestinationModel : public RecordListModel<ShellDestination> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppShellState")
public:
    using Destination = ShellDestination;
    enum Role { PathRole = Qt::UserRole + 1, LabelRole, IconRole, SelectedIconRole, SelectedCutoutRole };
    Q_ENUM(Role)

    explicit ShellDestinationModel(QObject* parent = nullptr);

    static const QList<Destination>& destinations();
};

} // namespace zorvan
