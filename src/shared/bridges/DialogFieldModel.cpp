#include "DialogFieldModel.h"

namespace zorvan {

void DialogFieldModel::setFields(QList<DialogField> fields) {
    beginResetModel();
    m_fields = std::move(fields);
    m_errors = QStringList(m_fields.size(), QString());
    endResetModel();
}

QMap<QString, QString> DialogFieldModel::values() const {
    QMap<QString, QString> values;
    for (const DialogField& field : m_fields)
        values.insert(field.key, field.text);
    return values;
}

void DialogFieldModel::setErrors(const QMap<QString, QString>& errors) {
    for (int row = 0; row < m_fields.size(); ++row) {
        const QString error = errors.value(m_fields[row].key);
        if (m_errors[row] == error)
            continue;
        m_errors[row] = error;
        emit dataChanged(index(row), index(row), {ErrorRole});
    }
}

void DialogFieldModel::setText(int row, const QString& text) {
    if (row < 0 || row >= m_fields.size() || m_fields[row].text == text)
        return;
    m_fields[row].text = text;
    // The field on screen already shows the text; only the counter follows.
    if (m_fields[row].showCounter)
        emit dataChanged(index(row), index(row), {CounterRole});
}

void DialogFieldModel::choose(int row, int index) {
    if (row < 0 || row >= m_fields.size() || index < 0 || index >= m_fields[row].choices.size())
        return;
    m_fields[row].text = m_fields[row].choices.at(index);
    emit dataChanged(this->index(row), this->index(row), {TextRole, ChoiceIndexRole});
}

int DialogFieldModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DialogFieldModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const DialogField& field = m_fields.at(index.row());
    switch (role) {
    case KeyRole:
        return field.key;
    case Qt::DisplayRole:
    case LabelRole:
        return field.label;
    case HintRole:
        return field.hint;
    case TextRole:
        return field.text;
    case InputRole:
        return int(field.input);
    case MaxLengthRole:
        return field.maxLength;
    case ShowCounterRole:
        return field.showCounter;
    case CounterRole:
        return QStringLiteral("%1/%2").arg(field.text.size()).arg(field.maxLength);
    case ChoicesRole:
        return field.choices;
    case ChoiceIndexRole:
        return int(field.choices.indexOf(field.text));
    case ErrorRole:
        return m_errors.value(index.row());
    }
    return {};
}

QHash<int, QByteArray> DialogFieldModel::roleNames() const {
    return {{KeyRole, "fieldKey"},   {LabelRole, "label"},         {HintRole, "hint"},
            {TextRole, "text"},      {InputRole, "input"},         {MaxLengthRole, "maxLength"},
            {ShowCounterRole, "showCounter"}, {CounterRole, "counter"}, {ChoicesRole, "choices"}, {ChoiceIndexRole, "choiceIndex"}, {ErrorRole, "error"}};
}

} // namespace zorvan
