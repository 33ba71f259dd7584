#pragma once

#include "shared/frame/RecordListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

struct VpnDeviceCard {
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
    bool operator==(const VpnDeviceCard&) const = default;
};

// The device cards of the VPN devices page, one row per device in the service's order.
class VpnDeviceCardModel : public RecordListModel<VpnDeviceCard> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by VpnDevicesScreenState")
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
        ActionsEnabledRole, // [actionsEnabled] every action but "Использовать здесь"
    };
    Q_ENUM(Role)

    using Card = VpnDeviceCard;

    explicit VpnDeviceCardModel(QObject* parent = nullptr);

    const QList<Card>& cards() const { return rows(); }
    // Replaces the rows. A device still listed keeps its row (moved where the list now has it), so its
    // card on screen (and the keyboard focus in it) stays.
    void setCards(const QList<Card>& cards) { setRows(cards); }
};

} // namespace zorvan
