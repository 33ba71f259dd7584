#pragma once

#include <QMetaType>
#include <QString>

namespace zorvan {

// An application offered for the split-tunnel choice. This edition lists none.
struct InstalledApp {
    Q_GADGET
    Q_PROPERTY(QString packageName MEMBER packageName)
    Q_PROPERTY(QString label MEMBER label)
public:
    QString packageName;
    QString label;
    bool operator==(const InstalledApp&) const = default;
};

} // namespace zorvan
