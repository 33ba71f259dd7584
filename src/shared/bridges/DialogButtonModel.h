#pragma once

#include "core/platform/DialogHost.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The buttons of the open dialog, in order. Each dialog makes its buttons anew.
class DialogButtonModel : public RecordListModel<DialogButton> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the dialog host")
public:
    enum Role { IdRole = Qt::UserRole + 1, LabelRole, PrimaryRole, DestructiveRole };
    Q_ENUM(Role)

    explicit DialogButtonModel(QObject* parent = nullptr);

    void setButtons(QList<DialogButton> buttons) { resetRows(std::move(buttons)); }
    const QList<DialogButton>& buttons() const { return rows(); }
};

} // namespace zorvan
