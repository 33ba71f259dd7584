#include "DialogButtonModel.h"

namespace zorvan {

void DialogButtonModel::setButtons(QList<DialogButton> buttons) {
    beginResetModel();
    m_buttons = std::move(buttons);
    endResetModel();
}

int DialogButtonModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_buttons.size());
}

QVariant DialogButtonModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const DialogButton& button = m_buttons.at(index.row());
    switch (role) {
    case IdRole:
        return button.id;
    case Qt::DisplayRole:
    case LabelRole:
        return button.label;
    case PrimaryRole:
        return button.role == DialogButton::Role::Primary;
    case DestructiveRole:
        return button.role == DialogButton::Role::Destructive;
    }
    return {};
}

QHash<int, QByteArray> DialogButtonModel::roleNames() const {
    return {{IdRole, "buttonId"},
            {LabelRole, "label"},
            {PrimaryRole, "primary"},
            {DestructiveRole, "destructive"}};
}

} // namespace zorvan
