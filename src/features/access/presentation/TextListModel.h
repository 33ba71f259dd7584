#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// A list of texts for a Repeater (the newest log lines, the additional manual links).
class TextListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        TextRole = Qt::UserRole + 1, // [text] the text of the row
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_texts.size()); }
    const QStringList& texts() const { return m_texts; }
    // Replaces the rows; a list equal to the present one changes nothing.
    void setTexts(const QStringList& texts);

signals:
    void countChanged();

private:
    QStringList m_texts;
};

} // namespace zorvan
