/*
 * Keeps the open dialog's fields as rows, plus an error list with one entry per row. setFields
 * replaces both. setErrors matches errors to rows by field key. Edits from the view change the
 * stored text in place and notify only the roles whose shown value moves. The error role is
 * answered by ownData from m_errors rather than from the record.
 */
#include "DialogFieldModel.h"

namespace zorvan {

namespace {

const RecordRole<DialogField> fieldRoles[] = {
    {"fieldKey", recordField<&DialogField::key>},
    {"label", recordField<&DialogField::label>, true},
    {"hint", recordField<&DialogField::hint>},
    {"text", recordField<&DialogField::text>},
    {"input", [](const DialogField& f) -> QVariant { return int(f.input); }},
    {"maxLength", recordField<&DialogField::maxLength>},
    {"showCounter", recordField<&DialogField::showCounter>},
    {"counter",
     [](const DialogField& f) -> QVariant {
         // E.g. text "abc" with maxLength 10 gives "3/10".
         return QStringLiteral("%1/%2").arg(f.text.size()).arg(f.maxLength);
     }},
    {"choices", recordField<&DialogField::choices>},
    {"choiceIndex", [](const DialogField& f) -> QVariant { return int(f.choices.indexOf(f.text)); }},
    {"error"}, // the model's: set by a button's verdict
};

} // namespace

DialogFieldModel::DialogFieldModel(QObject* parent) : RecordListModel(fieldRoles, parent) {}

void DialogFieldModel::setFields(QList<DialogField> fields) {
    // The errors of the dialog before go first: the new fields are read as soon as they are in.
    m_errors.clear();
    const qsizetype size = fields.size();
    resetRows(std::move(fields));
    // One empty error per field, so m_errors[row] is valid in setErrors for every row.
    m_errors = QStringList(size, QString());
}

QVariant DialogFieldModel::ownData(int row, int role) const {
    // value() returns an empty string for a row past the list.
    return role == ErrorRole ? QVariant(m_errors.value(row)) : QVariant();
}

QMap<QString, QString> DialogFieldModel::values() const {
    QMap<QString, QString> values;
    for (const DialogField& field : rows())
        values.insert(field.key, field.text);
    return values;
}

void DialogFieldModel::setErrors(const QMap<QString, QString>& errors) {
    for (int row = 0; row < count(); ++row) {
        // A field missing from the map gets an empty error, which clears an earlier one.
        const QString error = errors.value(rows()[row].key);
        if (m_errors[row] == error)
            continue;
        m_errors[row] = error;
        emit dataChanged(index(row), index(row), {ErrorRole});
    }
}

void DialogFieldModel::setText(int row, const QString& text) {
    if (row < 0 || row >= count() || rows()[row].text == text)
        return;
    // Writable access to the row; the check above avoids it when the text is unchanged.
    DialogField& field = _rowAt(row);
    field.text = text;
    // The field on screen already shows the text; only the counter follows.
    if (field.showCounter)
        emit dataChanged(index(row), index(row), {CounterRole});
}

void DialogFieldModel::choose(int row, int index) {
    // An out-of-range row or choice is ignored.
    if (row < 0 || row >= count() || index < 0 || index >= rows()[row].choices.size())
        return;
    DialogField& field = _rowAt(row);
    field.text = field.choices.at(index);
    // Here the text comes from the model, so the view must be told both the text and the choice
    // index. `this->` is needed because the parameter `index` hides the member.
    emit dataChanged(this->index(row), this->index(row), {TextRole, ChoiceIndexRole});
}

} // namespace zorvan
