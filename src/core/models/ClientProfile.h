#pragma once

#include "core/json/Json.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace zorvan {

// The signed-in client's record ("client" of "/me"). Optional texts are exposed to QML as "" when absent;
// the has* properties tell an absent value from an empty one where a page needs it.
struct ClientProfile {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString publicId READ publicIdText)
    Q_PROPERTY(QString telegramId MEMBER telegramId)
    Q_PROPERTY(QString fullName READ fullNameText)
    Q_PROPERTY(QString login READ loginText)
    Q_PROPERTY(QString email READ emailText)
    Q_PROPERTY(bool hasEmail READ hasEmail)
    Q_PROPERTY(QString status READ statusText)
    Q_PROPERTY(QString createdVia READ createdViaText)
    Q_PROPERTY(QString defaultLanguage READ defaultLanguageText)
    Q_PROPERTY(bool isActive MEMBER isActive)
    Q_PROPERTY(bool isPaid MEMBER isPaid)
    Q_PROPERTY(QString paidUntil READ paidUntilText)
    Q_PROPERTY(bool hasPaidUntil READ hasPaidUntil)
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
    std::optional<QString> paidUntil; // date-time text as the service sends it

    // Throws ParseError on a value of the wrong JSON type.
    static ClientProfile fromJson(const Json& json);

    QString publicIdText() const { return publicId.value_or(QString()); }
    QString fullNameText() const { return fullName.value_or(QString()); }
    QString loginText() const { return login.value_or(QString()); }
    QString emailText() const { return email.value_or(QString()); }
    bool hasEmail() const { return email.has_value(); }
    QString statusText() const { return status.value_or(QString()); }
    QString createdViaText() const { return createdVia.value_or(QString()); }
    QString defaultLanguageText() const { return defaultLanguage.value_or(QString()); }
    QString paidUntilText() const { return paidUntil.value_or(QString()); }
    bool hasPaidUntil() const { return paidUntil.has_value(); }

    bool operator==(const ClientProfile&) const = default;
};

} // namespace zorvan
