#pragma once

#include "core/models/AdminTrafficClient.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The client cards of the traffic page, in the order of the answer. A new answer changes the rows in
// place: a client still present keeps its row (moved where the answer now has it, its texts updated),
// so the list keeps its delegates and its scroll position. Texts are made when a row is shown.
class AdminTrafficClientModel : public RecordListModel<AdminTrafficClient> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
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

    explicit AdminTrafficClientModel(QObject* parent = nullptr);
};

} // namespace zorvan
