/*
 * Maps each SupportMessage to three roles, listed in the Role enum's order. The author comes from
 * author(), the text straight from the record, and the time through AppFormatters::dateTime.
 */
#include "SupportMessageListModel.h"

#include "core/utils/AppFormatters.h"

namespace zorvan {

namespace {

const RecordRole<SupportMessage> supportMessageRoles[] = {
    {"author", [](const SupportMessage& m) -> QVariant { return SupportMessageListModel::author(m); }},
    {"text", recordField<&SupportMessage::text>},
    {"time", [](const SupportMessage& m) -> QVariant { return AppFormatters::dateTime(m.createdAt); }},
};

} // namespace

SupportMessageListModel::SupportMessageListModel(QObject* parent)
    : RecordListModel(supportMessageRoles, parent) {}

QString SupportMessageListModel::author(const SupportMessage& message) {
    return message.fromClient ? QStringLiteral("Вы") : QStringLiteral("Поддержка");
}

} // namespace zorvan
