/*
 * A list model with a single role: each row string is exposed unchanged under the role named text.
 */
#include "TextListModel.h"

namespace zorvan {

namespace {

const RecordRole<QString> textRoles[] = {
    {"text", [](const QString& text) -> QVariant { return text; }, true},
};

} // namespace

TextListModel::TextListModel(QObject* parent) : RecordListModel(textRoles, parent) {}

} // namespace zorvan
