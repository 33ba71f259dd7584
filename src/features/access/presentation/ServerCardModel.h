#pragma once

#include "core/models/AccessServerInfo.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

struct ServerCard {
    AccessServerInfo server;
    QString title;
    bool current = false;
    bool operator==(const ServerCard&) const = default;
};

// The location cards of the location screen, one row per location of the access (disabled ones
// included) in the order received. A location keeps its card (matched by its code) when the access
// is loaded again.
class ServerCardModel : public RecordListModel<ServerCard, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by ServerSelectionScreenState")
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

    using Card = ServerCard;

    explicit ServerCardModel(QObject* parent = nullptr);

    const Card& at(int row) const { return rows().at(row); }
    void setCards(QList<Card> cards) { setRows(std::move(cards)); }
};

} // namespace zorvan
