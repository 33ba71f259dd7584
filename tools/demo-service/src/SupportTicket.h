/*
 * Holds one support conversation and turns it into the two JSON shapes the service returns.
 * summaryJson gives the short form, and detailsJson adds every message, in stored order, to that
 * summary. Strings go out through toStd and times through isoUtc.
 */
#pragma once

#include "JsonUtil.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace zorvan::demo {

// A support conversation; the canned support answer is due at replyDueAt.
struct SupportTicket {
    struct Message {
        int id = 0;
        QString authorRole; // "client" or "support"
        QString body;
        QDateTime createdAt;
    };

    int id = 0;
    QString subject;
    QString status = QStringLiteral("open"); // open, answered, closed
    QDateTime createdAt;
    std::vector<Message> messages;
    QDateTime replyDueAt;
    QDateTime closedAt;

    // With no messages the ticket's own createdAt is used. Otherwise the back of the vector is
    // taken as the latest, so messages are expected to be kept in the order they were added.
    QDateTime lastMessageAt() const { return messages.empty() ? createdAt : messages.back().createdAt; }

    Json summaryJson() const {
        return Json{{"id", id},
                    {"subject", toStd(subject)},
                    {"status", toStd(status)},
                    {"created_at", isoUtc(createdAt)},
                    {"last_message_at", isoUtc(lastMessageAt())}};
    }

    Json detailsJson() const {
        Json list = Json::array();
        for (const Message& m : messages) {
            list.push_back(Json{{"id", m.id},
                                {"author_role", toStd(m.authorRole)},
                                {"body", toStd(m.body)},
                                {"created_at", isoUtc(m.createdAt)}});
        }
        // Built on the summary so both shapes share the same fields, with messages added as one
        // more key.
        Json out = summaryJson();
        out["messages"] = std::move(list);
        return out;
    }
};

} // namespace zorvan::demo
