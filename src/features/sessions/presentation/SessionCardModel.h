#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The login session cards, in the page's order (current, others, revoked).
class SessionCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by DevicesScreenState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        SessionIdRole = Qt::UserRole + 1, // [sessionId]
        CurrentRole,                      // [current] the session of this very sign-in
        StateBadgeRole,                   // [stateBadge] "Отозвано", "Активно" or "Не активно"
        StateBadgePositiveRole,           // [stateBadgePositive]
        NameRole,                         // [name] the device name or "Без названия"
        PlatformRole,                     // [platform] the rows' values, "—" when absent
        AppVersionRole,                   // [appVersion]
        OsVersionRole,                    // [osVersion]
        LastSeenRole,                     // [lastSeen]
        ShortUidRole,                     // [shortUid]
        CreatedRole,                      // [created]
        UpdatedRole,                      // [updated]
        ShowButtonRole,                   // [showButton] not for a revoked session
        ButtonLabelRole,                  // [buttonLabel]
        RevokingRole,                     // [revoking] its revocation runs now
        ActionDescriptionRole,            // [actionDescription] name · "ID " + short id
    };
    Q_ENUM(Role)

    struct Card {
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
        bool operator==(const Card&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_cards.size()); }
    const QList<Card>& cards() const { return m_cards; }
    // Replaces the rows; the same sessions in the same order only update their rows.
    void setCards(const QList<Card>& cards);

signals:
    void countChanged();

private:
    QList<Card> m_cards;
};

} // namespace zorvan
