#pragma once

#include "core/json/Json.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

// The client cards of the traffic page, made from the untyped client objects of the traffic answer.
// A key that is missing or of an unexpected type shows "—" (or 0.00 ГБ) and never fails.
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
    };
    Q_ENUM(Role)

    struct Card {
        QString title;
        QString onlineLine;
        QString activityLine;
        QString ipLine;
        std::optional<qint64> clientId;
        bool operator==(const Card&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_cards.size()); }
    const QList<Card>& cards() const { return m_cards; }
    void setCards(QList<Card> cards);

    static Card card(const Json& client);

signals:
    void countChanged();

private:
    QList<Card> m_cards;
};

} // namespace zorvan
