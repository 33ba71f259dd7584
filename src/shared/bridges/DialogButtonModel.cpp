/*
 * Maps each DialogButton to four roles in the Role enum's order. primary and destructive are both
 * read from the button's one role value, so at most one of them is true.
 */
#include "DialogButtonModel.h"

namespace zorvan {

namespace {

const RecordRole<DialogButton> buttonRoles[] = {
    {"buttonId", recordField<&DialogButton::id>},
    {"label", recordField<&DialogButton::label>, true},
    {"primary", [](const DialogButton& b) -> QVariant { return b.role == DialogButton::Role::Primary; }},
    {"destructive",
     [](const DialogButton& b) -> QVariant { return b.role == DialogButton::Role::Destructive; }},
};

} // namespace

DialogButtonModel::DialogButtonModel(QObject* parent) : RecordListModel(buttonRoles, parent) {}

} // namespace zorvan
