#pragma once

#include "core/models/ClientProfile.h"

#include <QString>

#include <optional>

namespace zorvan {

// How the account pages and the copied profile summary write the values of the signed-in client's
// profile. A missing profile counts as one with every key absent.
class ProfileTexts {
public:
    static inline const QString notSet = QStringLiteral("не указан");

    // "full_name" when it has something besides white space, else "Пользователь".
    static QString name(const std::optional<ClientProfile>& profile);
    // The known codes (compared in lower case) in Russian; anything else as received, "—" for nothing.
    static QString _statusText(const std::optional<QString>& status);
    static QString _createdViaText(const std::optional<QString>& createdVia);
    static QString _languageText(const std::optional<QString>& language);

    // The values of the account card, in the words the pages show.
    static QString telegramId(const std::optional<ClientProfile>& profile);
    static QString publicId(const std::optional<ClientProfile>& profile);
    static QString login(const std::optional<ClientProfile>& profile);
    static QString email(const std::optional<ClientProfile>& profile);
    static QString status(const std::optional<ClientProfile>& profile);
    static QString paidUntil(const std::optional<ClientProfile>& profile);
    static QString language(const std::optional<ClientProfile>& profile);
    static QString createdVia(const std::optional<ClientProfile>& profile);

    // The text copied for support: English labels, the values as shown, a line break after each line.
    static QString summary(const std::optional<ClientProfile>& profile);
};

} // namespace zorvan
