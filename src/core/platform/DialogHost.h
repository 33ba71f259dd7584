#pragma once

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace zorvan {

// One text input of a dialog. The answer carries its text under `key`.
struct DialogField {
    enum class Input { Text, Number, Email, Multiline };

    QString key;
    QString label;
    QString hint;
    QString text; // initial text
    Input input = Input::Text;
    int maxLength = 0; // 0: no limit
};

struct DialogButton {
    enum class Role { Normal, Primary, Destructive };

    QString id;
    QString label;
    Role role = Role::Normal;
};

struct DialogRequest {
    QString title;
    QString text;
    QList<DialogButton> buttons;
    QList<DialogField> fields;
};

struct DialogAnswer {
    // The id of the pressed button; nothing when the dialog was dismissed (Escape, outside click).
    std::optional<QString> button;
    QMap<QString, QString> values;

    bool dismissed() const { return !button.has_value(); }
    bool pressed(const QString& id) const { return button == id; }
};

// Modal dialogs. A screen's state awaits `ask` and reads the pressed button and the field values.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual QCoro::Task<DialogAnswer> ask(DialogRequest request) = 0;
};

} // namespace zorvan
