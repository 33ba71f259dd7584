#pragma once

#include "core/json/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace zorvan {

// Strict reader of one JSON object, implementing the record conventions once for every record:
// - an absent key or null takes the caller's default;
// - a flag is true only for the JSON value true (any other value is simply false);
// - numbers are cut toward zero where an integer is meant;
// - a present value of the wrong JSON type throws ParseError, which fails the whole parse.
class JsonReader {
public:
    // Throws ParseError when `value` is not an object. `context` names the record in error texts.
    JsonReader(const Json& value, const char* context);

    bool has(const char* key) const; // present and not null

    bool flag(const char* key) const;

    std::optional<QString> optText(const char* key) const;
    QString text(const char* key, const QString& fallback) const;
    QString requiredText(const char* key) const;

    std::optional<qint64> optInt(const char* key) const;
    qint64 integer(const char* key, qint64 fallback) const;
    qint64 requiredInt(const char* key) const;

    // Present object, or nullopt for absent/null; another type throws.
    std::optional<Json> optObject(const char* key) const;
    Json requiredObject(const char* key) const;
    // Present array, or nullopt for absent/null; another type throws.
    std::optional<Json> optArray(const char* key) const;
    Json requiredArray(const char* key) const;

    // A key that must be a string or null when present, but whose value is not kept.
    void checkText(const char* key) const;

    const Json& raw() const { return m_value; }

    // Number (integer or floating) cut toward zero; throws ParseError for other types.
    static qint64 truncate(const Json& number, const char* context, const char* key);

private:
    const Json* find(const char* key) const; // nullptr for absent or null
    [[noreturn]] void fail(const char* key, const char* expected) const;

    const Json& m_value;
    const char* m_context;
};

} // namespace zorvan
