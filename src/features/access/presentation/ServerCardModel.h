#pragma once

#include "core/models/AccessServerInfo.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

// The location cards of the location screen, one row per location of the access (disabled ones
// included) in the order received.
class ServerCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by ServerSelectionScreenState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        CodeRole = Qt::UserRole + 1, // [code] the location's code
        TitleRole,                   // [title] display name, else name, else the code in upper case
        SubtitleRole,                // [subtitle] country code (or "Локация") and the domain
        BadgeRole,                   // [badge] "Текущая", "Доступна" or "Недоступна"
        BadgePositiveRole,           // [badgePositive]
        DescriptionRole,             // [description] the line under the subtitle
        SelectLabelRole,             // [selectLabel] "Выбрана" or "Выбрать"
        SelectEnabledRole,           // [selectEnabled] only for an enabled location
        HasManualUrlRole,            // [hasManualUrl] the location's own link is not blank
        CurrentRole,                 // [current]
        RowNameRole,                 // [rowName] title · subtitle: which location a button acts on
    };
    Q_ENUM(Role)

    struct Card {
        AccessServerInfo server;
        QString title;
        bool current = false;
        bool operator==(const Card&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_cards.size()); }
    const Card& at(int row) const { return m_cards.at(row); }
    // Same number of rows: changed rows are updated in place (the cards stay); otherwise a reset.
    void setCards(QList<Card> cards);

signals:
    void countChanged();

private:
    QList<Card> m_cards;
};

} // namespace zorvan
