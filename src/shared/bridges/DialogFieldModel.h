#pragma once

#include "core/platform/DialogHost.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The inputs of the open dialog; the view writes each edit (or choice) back through setText. An error
// text set by a button's verdict shows under its field.
class DialogFieldModel : public RecordListModel<DialogField> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the dialog host")
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        HintRole,
        TextRole,
        InputRole,
        MaxLengthRole,
        ShowCounterRole,
        CounterRole, // "length/maxLength"
        ChoicesRole,
        ChoiceIndexRole, // the chosen entry's index in `choices`, -1 for none
        ErrorRole,
    };
    Q_ENUM(Role)
    enum Input { TextInput, NumberInput, EmailInput, MultilineInput, ChoiceInput };
    Q_ENUM(Input)

    explicit DialogFieldModel(QObject* parent = nullptr);

    // Each dialog makes its fields anew.
    void setFields(QList<DialogField> fields);
    const QList<DialogField>& fields() const { return rows(); }
    QMap<QString, QString> values() const;
    void setErrors(const QMap<QString, QString>& errors);

    Q_INVOKABLE void setText(int row, const QString& text);
    // A choice field takes the entry at `index` of its choices.
    Q_INVOKABLE void choose(int row, int index);

protected:
    QVariant ownData(int row, int role) const override;

private:
    QStringList m_errors; // by row
};

} // namespace zorvan
