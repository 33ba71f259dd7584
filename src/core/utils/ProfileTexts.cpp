/*
 * Writes each profile value as the account pages show it: a missing profile or field becomes a
 * placeholder, known codes become Russian words, and dates go through AppFormatters::dateTime.
 * summary joins the same per-field texts under English labels, so the copied text matches the
 * pages.
 */
#include "ProfileTexts.h"

#include "core/utils/AppFormatters.h"

#include <initializer_list>
#include <utility>

namespace zorvan {

namespace {

using Codes = std::initializer_list<std::pair<const char*, const char*>>;

// Matching ignores case because the received text is lowered, e.g. "BLOCKED" gives "Заблокирован";
// an unknown code such as "trial" comes back in its received case, and nothing or white space
// gives "—".
QString coded(const std::optional<QString>& value, Codes codes) {
    if (value) {
        const QString code = value->toLower();
        for (const auto& [known, shown] : codes)
            if (code == QLatin1String(known))
                return QString::fromUtf8(shown);
    }
    return AppFormatters::fallback(value);
}

template <class Field>
std::optional<QString> field(const std::optional<ClientProfile>& profile, Field member) {
    // member is a pointer to a ClientProfile member; no profile counts the same as that field
    // being absent.
    return profile ? (*profile).*member : std::nullopt;
}

} // namespace

QString ProfileTexts::name(const std::optional<ClientProfile>& profile) {
    const auto full = field(profile, &ClientProfile::fullName);
    // The untrimmed text is returned, so a non-blank name keeps its surrounding spaces.
    return full && !full->trimmed().isEmpty() ? *full : QStringLiteral("Пользователь");
}

QString ProfileTexts::_statusText(const std::optional<QString>& status) {
    return coded(status, {{"active", "Активен"}, {"blocked", "Заблокирован"}, {"deleted", "Удалён"}});
}

QString ProfileTexts::_createdViaText(const std::optional<QString>& createdVia) {
    return coded(createdVia, {{"telegram", "Telegram"},
                              {"email", "Email"},
                              {"merged", "Telegram + email"},
                              {"admin", "Администратор"}});
}

QString ProfileTexts::_languageText(const std::optional<QString>& language) {
    return coded(language, {{"ru", "Русский"}, {"en", "English"}});
}

QString ProfileTexts::telegramId(const std::optional<ClientProfile>& profile) {
    // telegramId is read straight from the profile instead of through field(); with no profile or
    // a blank id the card shows "—".
    return AppFormatters::fallback(profile ? std::optional<QString>(profile->telegramId) : std::nullopt);
}

QString ProfileTexts::publicId(const std::optional<ClientProfile>& profile) {
    return AppFormatters::fallback(field(profile, &ClientProfile::publicId));
}

QString ProfileTexts::login(const std::optional<ClientProfile>& profile) {
    // Login and email show notSet rather than "—" when absent or blank.
    return AppFormatters::fallback(field(profile, &ClientProfile::login), notSet);
}

QString ProfileTexts::email(const std::optional<ClientProfile>& profile) {
    return AppFormatters::fallback(field(profile, &ClientProfile::email), notSet);
}

QString ProfileTexts::status(const std::optional<ClientProfile>& profile) {
    return _statusText(field(profile, &ClientProfile::status));
}

QString ProfileTexts::paidUntil(const std::optional<ClientProfile>& profile) {
    return AppFormatters::dateTime(field(profile, &ClientProfile::paidUntil));
}

QString ProfileTexts::language(const std::optional<ClientProfile>& profile) {
    return _languageText(field(profile, &ClientProfile::defaultLanguage));
}

QString ProfileTexts::createdVia(const std::optional<ClientProfile>& profile) {
    return _createdViaText(field(profile, &ClientProfile::createdVia));
}

QString ProfileTexts::summary(const std::optional<ClientProfile>& profile) {
    // The order here is the order of the lines in the copied text.
    const std::pair<const char*, QString> lines[] = {
        {"Public ID: ", publicId(profile)}, {"Telegram ID: ", telegramId(profile)},
        {"Access ID: ", login(profile)},    {"Email: ", email(profile)},
        {"Status: ", status(profile)},      {"Paid until: ", paidUntil(profile)},
        {"Language: ", language(profile)},  {"Created via: ", createdVia(profile)},
    };
    // The result starts with a heading line, so eight values give nine lines, each ending in a
    // line break, e.g. "Status: Активен".
    QString text = QStringLiteral("Zorvan profile\n");
    for (const auto& [label, value] : lines)
        text += QLatin1String(label) + value + QLatin1Char('\n');
    return text;
}

} // namespace zorvan
