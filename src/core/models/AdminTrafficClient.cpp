/*
 * Turns one client object of the traffic answer into the fields of a card, and composes the card's
 * texts from those fields each time they are asked for. fromJson reads every key through member,
 * textForm and number, which never throw, so a bad value falls back to a default instead of
 * failing the list; AdminTrafficOverview reuses these helpers for its summary.
 */
#include "AdminTrafficClient.h"

#include "core/json/JsonReader.h"
#include "core/utils/AppFormatters.h"

#include <cmath>

namespace zorvan {

const Json* AdminTrafficClient::member(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    // A key holding JSON null counts as missing, so callers need only one null check.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<QString> AdminTrafficClient::textForm(const Json* value) {
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_string())
        return toQString(value->get_ref<const std::string&>());
    // Whole numbers are by far the most common: no detour through the JSON writer.
    if (value->is_number_integer())
        return value->is_number_unsigned() ? QString::number(value->get<quint64>())
                                           : QString::number(value->get<qint64>());
    // Anything else, a float, a bool, an array or an object, takes its compact JSON text: true
    // gives "true" and [1,2] gives "[1,2]".
    return toQString(value->dump());
}

double AdminTrafficClient::number(const Json* value) {
    const double n = value && value->is_number() ? value->get<double>() : 0.0;
    // Infinities and NaN become 0, so the card shows 0.00 ГБ.
    return std::isfinite(n) ? n : 0.0;
}

QString AdminTrafficClient::bytesText(double bytes) {
    // 1073741824 is 2^30, so 1610612736 bytes give "1.50 ГБ".
    return QString::number(bytes / 1073741824.0, 'f', 2) + QStringLiteral(" ГБ");
}

AdminTrafficClient AdminTrafficClient::fromJson(const Json& client) {
    AdminTrafficClient c;
    const Json* id = member(client, "client_id");
    // The record readers' rule: cut toward zero, clamped to the integer range (1e300 is no cast).
    if (id && id->is_number())
        c.clientId = JsonReader::truncate(*id, "admin_traffic.clients", "client_id");
    // A present "full_name" wins even when it is empty.
    if (auto name = textForm(member(client, "full_name")))
        c.title = std::move(*name);
    else if (auto email = textForm(member(client, "email")))
        c.title = std::move(*email);
    else
        c.title = QStringLiteral("Клиент #") + textForm(id).value_or(QStringLiteral("—"));
    const Json* online = member(client, "online_now");
    // Only a real JSON true sets the flag; the text "true" or the number 1 leaves it false.
    c.onlineNow = online && online->is_boolean() && online->get<bool>();
    c.trafficBytes = number(member(client, "traffic_bytes"));
    if (const Json* last = member(client, "last_online_at"); last && last->is_string())
        c.lastOnlineAt = toQString(last->get_ref<const std::string&>());
    c.ipCount = textForm(member(client, "ip_count")).value_or(QStringLiteral("—"));
    c.maxDevices = textForm(member(client, "max_devices")).value_or(QStringLiteral("—"));
    return c;
}

QString AdminTrafficClient::onlineLine() const {
    return (onlineNow ? QStringLiteral("Сейчас онлайн") : QStringLiteral("Сейчас офлайн")) +
           QStringLiteral(" · ") + bytesText(trafficBytes);
}

QString AdminTrafficClient::activityLine() const {
    return QStringLiteral("Последняя активность: ") + AppFormatters::dateTime(lastOnlineAt);
}

QString AdminTrafficClient::ipLine() const {
    return QStringLiteral("IP: ") + ipCount + QStringLiteral(" · Лимит устройств: ") + maxDevices;
}

QString AdminTrafficClient::rowName() const {
    // fromJson can store an empty or all-space full_name as the title, so the row name falls back
    // to the id here.
    if (!title.trimmed().isEmpty())
        return title;
    return QStringLiteral("Клиент #") + (clientId ? QString::number(*clientId) : QStringLiteral("—"));
}

} // namespace zorvan
