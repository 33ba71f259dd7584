/*
 * Keeps the open dialog's fields as a flat list. setFields resets the view, data answers each role
 * from a single field, setText updates stored text without signalling, and values gathers
 * key-to-text pairs for the caller.
 */
#include "DialogFieldModel.h"

namespace zorvan {

void DialogFieldModel::setFields(QList<DialogField> fields) {
    beginResetModel();
    m_fields = std::move(fields);
    endResetModel();
}

// QMap::insert replaces, so if two fields share a key, the later field's text wins.
QMap<QString, QString> DialogFieldModel::values() const {
    QMap<QString, QString> values;
    for (const DialogField& field : m_fields)
        values.insert(field.key, field.text);
    return values;
}

// Out-of-range rows and unchanged text are ignored. No dataChanged is emitted, so bindings on the
// text role do not refresh.
void DialogFieldModel::setText(int row, const QString& text) {
    if (row < 0 || row >= m_fields.size() || m_fields[row].text == text)
        return;
    m_fields[row].text = text;
    // Only the stored value changes; the field on screen already shows it.
}

int DialogFieldModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DialogFieldModel::data(const QModelIndex& index, int role) const {
    // IndexIsValid also rejects indices past the end or from another model, so the at() below
    // stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const DialogField& field = m_fields.at(index.row());
    switch (role) {
    case KeyRole:
        return field.key;
    // DisplayRole and LabelRole both give the label.
    case Qt::DisplayRole:
    case LabelRole:
        return field.label;
    case HintRole:
        return field.hint;
    case TextRole:
        return field.text;
    case InputRole:
        // Converted to int for QML, where it compares against the Input enum values.
        return int(field.input);
    case MaxLengthRole:
        return field.maxLength;
    }
    return {};
}

QHash<int, QByteArray> DialogFieldModel::roleNames() const {
    // The key role is named "fieldKey" in QML, not after its enum entry.
    return {{KeyRole, "fieldKey"}, {LabelRole, "label"}, {HintRole, "hint"},
            {TextRole, "text"},    {InputRole, "input"}, {MaxLengthRole, "maxLength"}};
}

} // namespace zorvan
