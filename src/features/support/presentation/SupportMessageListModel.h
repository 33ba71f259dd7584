#pragma once

#include "core/models/SupportMessage.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The messages of the open support conversation, in the service's order. Messages carry no id: rows
// are matched by their place, so a message added to the end is one inserted row.
class SupportMessageListModel : public RecordListModel<SupportMessage> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by SupportScreenState")
public:
    enum Role {
        AuthorRole = Qt::UserRole + 1, // "Вы" for the client's own messages, else "Поддержка"
        TextRole,                      // "body", else "message", else empty
        TimeRole,                      // "created_at" as a local date and time
    };
    Q_ENUM(Role)

    explicit SupportMessageListModel(QObject* parent = nullptr);

    // The messages of the open ticket; an empty list while none is loaded.
    void setMessages(QList<SupportMessage> messages) { setRows(std::move(messages)); }

    static QString author(const SupportMessage& message);
};

} // namespace zorvan
