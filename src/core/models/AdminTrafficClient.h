#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One client object of the traffic answer, read leniently: the service is expected to send
// every key, and one that is missing or of another type shows "—" (or 0.00 ГБ) instead of failing.
// The texts of the client's card are made when asked for, so a long answer costs only these values.
struct AdminTrafficClient {
    std::optional<qint64> clientId; // "client_id" when it is a number, cut toward zero and clamped
    QString title;           // "full_name" when present (even empty), else "email", else "Клиент #id"
    bool onlineNow = false;  // "online_now" is exactly true
    double trafficBytes = 0; // "traffic_bytes"; absent, null or not a finite number: 0
    std::optional<QString> lastOnlineAt; // "last_online_at" when it is a text
    QString ipCount;                     // "ip_count" in its text form, or "—"
    QString maxDevices;                  // "max_devices" in its text form, or "—"

    // Never throws; a value that is not an object gives a card of "—".
    static AdminTrafficClient fromJson(const Json& client);

    // "Сейчас онлайн · 1.50 ГБ" / "Сейчас офлайн · …"
    QString onlineLine() const;
    // "Последняя активность: " and the time, "—" for none
    QString activityLine() const;
    // "IP: 2 · Лимит устройств: 3"
    QString ipLine() const;
    // The title, or "Клиент #id" when the title is blank: what names the card's row to a screen reader.
    QString rowName() const;

    // Bytes in GiB with two decimals and " ГБ".
    static QString bytesText(double bytes);
    // The value under `key` of an object; null for a missing key, a JSON null or a non-object.
    static const Json* member(const Json& object, const char* key);
    // A value in its text form (a text unchanged, a number as written); nothing for absent or null.
    static std::optional<QString> textForm(const Json* value);
    // A number (absent, null, another type or not finite: 0).
    static double number(const Json* value);

    bool operator==(const AdminTrafficClient&) const = default;
};

} // namespace zorvan
