#pragma once

#include "ClientPayment.h"
#include "JsonUtil.h"
#include "LoginSession.h"
#include "SubscriptionState.h"
#include "SupportTicket.h"
#include "TrafficState.h"
#include "VpnDevice.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace zorvan::demo {

// One client account with everything the service keeps for it.
struct Account {
    qint64 id = 0;
    QString publicId;
    QString telegramId; // empty when the account has no Telegram link
    QString fullName;
    QString login;
    QString email; // null when none
    QString status = QStringLiteral("active");
    QString createdVia;
    QString defaultLanguage = QStringLiteral("ru");
    bool isEnabled = true;
    bool isAdmin = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    QDateTime lastLoginAt;

    SubscriptionState subscription;
    std::vector<LoginSession> sessions;
    std::vector<VpnDevice> vpnDevices;
    std::vector<SupportTicket> tickets;
    std::optional<int> deviceLimitNotice;
    bool manualUrlsEmpty = false; // control switch: connection data without VLESS links

    // What the administration panel sees besides the above.
    QString notes; // service metadata, key=value lines
    std::vector<ClientPayment> payments;
    TrafficState traffic;
    bool generated = false; // one of the many seeded extra clients (no start-up codes for them)

    LoginSession* session(int sessionId) {
        for (LoginSession& s : sessions) {
            if (s.id == sessionId)
                return &s;
        }
        return nullptr;
    }
    VpnDevice* vpnDevice(int deviceId) {
        for (VpnDevice& d : vpnDevices) {
            if (d.id == deviceId)
                return &d;
        }
        return nullptr;
    }
    SupportTicket* ticket(int ticketId) {
        for (SupportTicket& t : tickets) {
            if (t.id == ticketId)
                return &t;
        }
        return nullptr;
    }
    int activeVpnDevices() const {
        int n = 0;
        for (const VpnDevice& d : vpnDevices)
            n += d.isRevoked ? 0 : 1;
        return n;
    }

    // The "client" object of "/me" and of the sign-in answers. "is_active" tells whether access is on
    // now (paid or trial); "is_paid" whether that is a paid period.
    Json toClientJson(const QDateTime& now) const {
        const bool accessOn = isEnabled && subscription.isActiveAt(now);
        return Json{{"id", id},
                    {"public_id", toStd(publicId)},
                    {"telegram_id", toStd(telegramId)},
                    {"full_name", optText(fullName)},
                    {"login", optText(login)},
                    {"email", optText(email)},
                    {"status", toStd(status)},
                    {"created_via", toStd(createdVia)},
                    {"default_language", toStd(defaultLanguage)},
                    {"is_active", accessOn},
                    {"is_paid", accessOn && subscription.paid},
                    {"paid_until", isoUtc(subscription.paidUntil)},
                    {"last_login_at", isoUtc(lastLoginAt)},
                    {"created_at", isoUtc(createdAt)},
                    {"updated_at", isoUtc(updatedAt)}};
    }
};

} // namespace zorvan::demo
