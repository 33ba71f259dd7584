#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The device cards of the VPN devices page, one row per device in the service's order.
class VpnDeviceCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by VpnDevicesScreenState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        DeviceIdRole = Qt::UserRole + 1, // [deviceId]
        NameRole,                        // [name]
        SubtitleRole,                    // [subtitle] platform + " · " + the state label
        UsedHereRole,                    // [usedHere] this application's access uses the device
        ShowUseHereRole,                 // [showUseHere] "Использовать здесь"
        UseHereEnabledRole,              // [useHereEnabled] also off while the connection is busy
        ShowLinksRole,                   // [showLinks] "Ссылка / импорт"
        ShowRenameRole,                  // [showRename] "Переименовать"
        ShowDisableRole,                 // [showDisable] "Отключить"
        ShowRetryRole,                   // [showRetry] "Повторить"
        ActionsEnabledRole,              // [actionsEnabled] every action but "Использовать здесь"
    };
    Q_ENUM(Role)

    struct Card {
        qint64 deviceId = 0;
        QString name;
        QString subtitle;
        bool usedHere = false;
        bool showUseHere = false;
        bool useHereEnabled = false;
        bool showLinks = false;
        bool showRename = false;
        bool showDisable = false;
        bool showRetry = false;
        bool actionsEnabled = false;
        bool operator==(const Card&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_cards.size()); }
    const QList<Card>& cards() const { return m_cards; }
    // Replaces the rows. The same devices in the same order only update their rows, so the cards on
    // screen (and the keyboard focus in them) stay.
    void setCards(const QList<Card>& cards);

signals:
    void countChanged();

private:
    QList<Card> m_cards;
};

} // namespace zorvan
