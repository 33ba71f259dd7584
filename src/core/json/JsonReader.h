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

    // A number as floating point (integers widened); nullopt for absent/null; another type throws.
    std::optional<double> optNumber(const char* key) const;
    double number(const char* key, double fallback) const;

    // Lenient forms for nested parts that may be missing or malformed as a whole:
    // the object under `key`, or an empty object for absent, null or any other type (never throws);
    static const Json& emptyObject();
    const Json& objectOrEmpty(const char* key) const;
    // the object under `key`, or nullptr for absent, null or any other type (never throws);
    const Json* objectOrNull(const char* key) const;
    // the array under `key`, or nullptr for absent, null or any other type (never throws).
    const Json* arrayOrNull(const char* key) const;
    // the text under `key`, or nullopt for absent, null or any other type (never throws).
    std::optional<QString> textOrNull(const char* key) const;
    // the number under `key` cut and clamped as by truncate, or nullopt for absent, null or any other
    // type (never throws).
    std::optional<qint64> intOrNull(const char* key) const;
    // The array under `key` without copying it; absent, null or another type throws.
    const Json& requiredArrayRef(const char* key) const;

    // The ordinary text form of any value: a string unchanged, a number as written (299, 149.5,
    // 299.0), anything else as its JSON text; nullopt for absent/null.
    std::optional<QString> optTextForm(const char* key) const;

    // Builds a record from each object element of `array`, in order; other elements are skipped.
    // A null pointer gives an empty list.
    template <class Record> static QList<Record> objectRecords(const Json* array) {
        QList<Record> records;
        if (!array)
            return records;
        records.reserve(qsizetype(array->size()));
        for (const Json& element : *array) {
            if (element.is_object())
                records.append(Record::fromJson(element));
        }
        return records;
    }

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
