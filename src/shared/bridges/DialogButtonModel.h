#pragma once

#include "core/platform/DialogHost.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The buttons of the open dialog, in order.
class DialogButtonModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the dialog host")
public:
    enum Role { IdRole = Qt::UserRole + 1, LabelRole, PrimaryRole, DestructiveRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setButtons(QList<DialogButton> buttons);
    const QList<DialogButton>& buttons() const { return m_buttons; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<DialogButton> m_buttons;
};

} // namespace zorvan
