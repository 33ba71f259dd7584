#pragma once

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorvan {

// One input of a dialog: a text field, or a choice among `choices`. The answer carries its text (the
// chosen entry for a choice) under `key`.
struct DialogField {
    enum class Input { Text, Number, Email, Multiline, Choice };

    QString key;
    QString label;
    QString hint;
    QString text; // initial text, or the entry chosen at first
    Input input = Input::Text;
    int maxLength = 0;        // 0: no limit; longer input is refused
    bool showCounter = false; // "length/maxLength" under the field
    QStringList choices;      // Input::Choice only
};

struct DialogAnswer {
    // The id of the pressed button; nothing when the dialog was dismissed (Escape, outside click).
    std::optional<QString> button;
    QMap<QString, QString> values;

    bool dismissed() const { return !button.has_value(); }
    bool pressed(const QString& id) const { return button == id; }
};

// What a button that acts in place decided: close the dialog (with that button as the answer), or
// keep it open, optionally with error texts under fields (by field key).
struct DialogVerdict {
    bool close = false;
    QMap<QString, QString> fieldErrors;

    static DialogVerdict closeDialog() { return DialogVerdict{true, {}}; }
    static DialogVerdict stayOpen(QMap<QString, QString> errors = {}) {
        return DialogVerdict{false, std::move(errors)};
    }
};

struct DialogButton {
    // How the dialog draws it: Normal a text button, Primary a filled button, Destructive a filled
    // button in the error colour.
    enum class Role { Normal, Primary, Destructive };
    // Runs on a press with the form as it stands; the dialog stays open unless it answers closeDialog.
    // Dialogs asked while it runs are shown on top of this one.
    using Action = std::function<QCoro::Task<DialogVerdict>(DialogAnswer)>;

    // The ids of a confirmation's two buttons.
    static inline const QString confirmId = QStringLiteral("confirm");
    static inline const QString cancelId = QStringLiteral("cancel");

    QString id;
    QString label;
    Role role = Role::Normal;
    // Without an action a press closes the dialog with this button as the answer.
    Action action;
};

struct DialogRequest {
    QString title;
    QString text;
    QList<DialogButton> buttons;
    QList<DialogField> fields;
    QString note; // a text under the fields
};

// Modal dialogs. A screen's state awaits `ask` and reads the pressed button and the field values.
// `ask` completes when the dialog closes: a button without an action was pressed, an action answered
// closeDialog, or the dialog was dismissed.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual QCoro::Task<DialogAnswer> ask(DialogRequest request) = 0;
};

} // namespace zorvan
