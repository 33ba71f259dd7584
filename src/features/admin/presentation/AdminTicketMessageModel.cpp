/*
 * Describes ticket messages to the generic record model: a table of named role getters, plus the
 * message id as each row's key.
 */
#include "AdminTicketMessageModel.h"

#include "core/utils/AppFormatters.h"

namespace zorvan {

namespace {

using TicketMessage = AdminTicketMessage;

// Entries follow the order of the Role enum. Author and time are formatted from the message, and
// body is read as stored.
const RecordRole<TicketMessage> messageRoles[] = {
    {"author", [](const TicketMessage& m) -> QVariant { return AdminTicketMessageModel::author(m); }},
    {"body", recordField<&TicketMessage::body>},
    {"time", [](const TicketMessage& m) -> QVariant { return AppFormatters::dateTime(m.createdAt); }},
    {"fromAdmin", [](const TicketMessage& m) -> QVariant { return m.isFromAdmin(); }},
};

} // namespace

AdminTicketMessageModel::AdminTicketMessageModel(QObject* parent)
    : RecordListModel(
          messageRoles, [](const TicketMessage& m) { return std::optional(m.id); }, parent) {}

QString AdminTicketMessageModel::author(const AdminTicketMessage& message) {
    return message.isFromAdmin() ? QStringLiteral("Поддержка") : QStringLiteral("Клиент");
}

} // namespace zorvan
