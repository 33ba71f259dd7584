#pragma once

#include "core/models/AdminClientRow.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The clients of the admin list, in the order received. Texts are made when a row is shown, so a long
// answer costs only its records.
class AdminClientListModel : public RecordListModel<AdminClientRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
public:
    enum Role {
        ClientIdRole = Qt::UserRole + 1, // [clientId]
        TitleRole,                       // [title] "#id · displayName"
        SubtitleRole,                    // [subtitle] e-mail · TG · plan · paid until; empty: none
        BadgeLabelRole,                  // [badgeLabel] "Активен" / "Неактивен"
        BadgePositiveRole,               // [badgePositive]
    };
    Q_ENUM(Role)

    explicit AdminClientListModel(QObject* parent = nullptr);

    static QString title(const AdminClientRow& row);
    static QString subtitle(const AdminClientRow& row);
};

} // namespace zorvan
