#pragma once

#include "shared/frame/RecordListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

struct SessionCard {
    qint64 sessionId = 0;
    bool current = false;
    QString stateBadge;
    bool stateBadgePositive = false;
    QString name;
    QString platform;
    QString appVersion;
    QString osVersion;
    QString lastSeen;
    QString shortUid;
    QString created;
    QString updated;
    bool showButton = false;
    QString buttonLabel;
    bool revoking = false;
    QString actionDescription;
    bool operator==(const SessionCard&) const = default;
};

// The login session cards, in the page's order (current, others, revoked).
class SessionCardModel : public RecordListModel<SessionCard> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by DevicesScreenState")
public:
    enum Role {
        SessionIdRole = Qt::UserRole + 1, // [sessionId]
        CurrentRole,                      // [current] the session of this very sign-in
        StateBadgeRole,         // [stateBadge] "Отозвано", "Активно" or "Не активно"
        StateBadgePositiveRole, // [stateBadgePositive]
        NameRole,               // [name] the device name or "Без названия"
        PlatformRole,           // [platform] the rows' values, "—" when absent
        AppVersionRole,         // [appVersion]
        OsVersionRole,          // [osVersion]
        LastSeenRole,           // [lastSeen]
        ShortUidRole,           // [shortUid]
        CreatedRole,            // [created]
        UpdatedRole,            // [updated]
        ShowButtonRole,         // [showButton] not for a revoked session
        ButtonLabelRole,        // [buttonLabel]
        RevokingRole,           // [revoking] its revocation runs now
        ActionDescriptionRole,  // [actionDescription] name · "ID " + short id
    };
    Q_ENUM(Role)

    using Card = SessionCard;

    explicit SessionCardModel(QObject* parent = nullptr);

    const QList<Card>& cards() const { return rows(); }
    // Replaces the rows; a session still listed keeps its row.
    void setCards(const QList<Card>& cards) { setRows(cards); }
};

} // namespace zorvan
