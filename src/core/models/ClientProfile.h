#pragma once

#include "core/json/Json.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace zorvan {

// The signed-in client's record ("client" of "/me").
struct ClientProfile {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString telegramId MEMBER telegramId)
    Q_PROPERTY(QString email READ emailText)
    Q_PROPERTY(QString fullName READ fullNameText)
    Q_PROPERTY(bool isActive MEMBER isActive)
    Q_PROPERTY(bool isPaid MEMBER isPaid)
public:
    qint64 id = 0;
    std::optional<QString> publicId;
    QString telegramId;
    std::optional<QString> fullName;
    std::optional<QString> login;
    std::optional<QString> email;
    std::optional<QString> status;
    std::optional<QString> createdVia;
    std::optional<QString> defaultLanguage;
    bool isActive = false;
    bool isPaid = false;
    std::optional<QString> paidUntil;

    // Throws ParseError on a value of the wrong JSON type.
    static ClientProfile fromJson(const Json& json);

    QString emailText() const { return email.value_or(QString()); }
    QString fullNameText() const { return fullName.value_or(QString()); }
    bool operator==(const ClientProfile&) const = default;
};

// The answer of "/me": the profile and the administrator flag.
struct MeSnapshot {
    ClientProfile profile;
    bool isAdmin = false;
};

} // namespace zorvan
