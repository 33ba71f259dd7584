#pragma once

#include <QRegularExpression>
#include <QString>

namespace zorvan::demo {

class EmailAddress {
public:
    // Trimmed and lower-cased, the form the service stores.
    static QString normalized(const QString& raw) { return raw.trimmed().toLower(); }

    static bool isValid(const QString& email) {
        static const QRegularExpression pattern(
            QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)*\.[^@\s.]{2,}$)"));
        return email.size() <= 254 && pattern.match(email).hasMatch();
    }
};

} // namespace zorvan::demo
