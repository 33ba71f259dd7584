#include "TextListModel.h"

namespace zorvan {

int TextListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_texts.size());
}

QVariant TextListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == TextRole || role == Qt::DisplayRole)
        return m_texts.at(index.row());
    return {};
}

QHash<int, QByteArray> TextListModel::roleNames() const {
    return {{TextRole, "text"}};
}

void TextListModel::setTexts(const QStringList& texts) {
    if (texts == m_texts)
        return;
    const bool countChanges = texts.size() != m_texts.size();
    beginResetModel();
    m_texts = texts;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

} // namespace zorvan
