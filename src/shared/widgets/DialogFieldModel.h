/*
 * Declares the list model of dialog text inputs, created only by its owner, not by QML. Its roles
 * and field kinds are exposed as enums so delegates can read and compare them.
 */
#pragma once

#include "core/platform/DialogHost.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The text inputs of the open dialog; the view writes each edit back through setText.
class DialogFieldModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the dialog host")
public:
    // Roles are numbered in a row from Qt::UserRole + 1; roleNames gives each its QML name.
    enum Role { KeyRole = Qt::UserRole + 1, LabelRole, HintRole, TextRole, InputRole, MaxLengthRole };
    Q_ENUM(Role)
    enum Input { TextInput, NumberInput, EmailInput, MultilineInput };
    // Q_ENUM makes the field kinds readable in QML for comparison with the input role.
    Q_ENUM(Input)

    using QAbstractListModel::QAbstractListModel;

    void setFields(QList<DialogField> fields);
    QMap<QString, QString> values() const;

    // Delegates call this with their own row index on each edit.
    Q_INVOKABLE void setText(int row, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // List order is row order.
    QList<DialogField> m_fields;
};

} // namespace zorvan
