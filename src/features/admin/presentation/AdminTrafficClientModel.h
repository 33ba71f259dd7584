#pragma once

#include "core/models/AdminTrafficClient.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The client cards of the traffic page, in the order of the answer. A new answer changes the rows in
// place: a client still present keeps its row (moved where the answer now has it, its texts updated),
// so the list keeps its delegates and its scroll position. Texts are made when a row is shown.
class AdminTrafficClientModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // [title] "full_name", else "email", else "Клиент #id"
        OnlineLineRole,               // [onlineLine] "Сейчас онлайн · 1.50 ГБ"
        ActivityLineRole,             // [activityLine] "Последняя активность: …"
        IpLineRole,                   // [ipLine] "IP: 2 · Лимит устройств: 3"
        HasClientIdRole,              // [hasClientId] "client_id" is a number: history and opening work
        RowNameRole,                  // [rowName] the client the row's buttons act on, for screen readers
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<AdminTrafficClient>& rows() const { return m_rows; }
    void setRows(QList<AdminTrafficClient> rows);

signals:
    void countChanged();

private:
    // Moves and inserts rows so that they follow `next`; false when too much changed for that to be
    // worth it (the caller resets instead).
    bool _update(const QList<AdminTrafficClient>& next);

    QList<AdminTrafficClient> m_rows;
};

} // namespace zorvan
