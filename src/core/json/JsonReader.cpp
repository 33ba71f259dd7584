/*
 * Implements the JsonReader accessors over a borrowed object reference. Every accessor starts from
 * find, which treats absent and null alike. It then returns a default, throws ParseError through
 * fail with "context.key: expected ..." text, or, for the lenient forms, returns nothing. The
 * integer readers share truncate, which cuts and clamps to qint64. The reader only borrows the
 * JSON, so that JSON must outlive the reader and any pointer or reference the reader hands out.
 */
#include "core/json/JsonReader.h"

#include "core/api/ApiError.h"

#include <cmath>
#include <limits>

namespace zorvan {

// Checked once here, so every later find can assume an object.
JsonReader::JsonReader(const Json& value, const char* context) : m_value(value), m_context(context) {
    if (!m_value.is_object())
        throw ParseError(QStringLiteral("%1: expected a JSON object").arg(QLatin1String(context)));
}

const Json* JsonReader::find(const char* key) const {
    auto it = m_value.find(key);
    // Null counts as absent, so {"id": null} behaves like {}.
    if (it == m_value.end() || it->is_null())
        return nullptr;
    return &*it;
}

void JsonReader::fail(const char* key, const char* expected) const {
    throw ParseError(QStringLiteral("%1.%2: expected %3")
                         .arg(QLatin1String(m_context), QLatin1String(key), QLatin1String(expected)));
}

bool JsonReader::has(const char* key) const {
    return find(key) != nullptr;
}

bool JsonReader::flag(const char* key) const {
    const Json* v = find(key);
    // Only boolean true counts; 1 or "true" give false without throwing.
    return v && v->is_boolean() && v->get<bool>();
}

std::optional<QString> JsonReader::optText(const char* key) const {
    const Json* v = find(key);
    if (!v)
        return std::nullopt;
    // A number here throws rather than being converted; optTextForm is the converting form.
    if (!v->is_string())
        fail(key, "a string");
    return toQString(v->get_ref<const std::string&>());
}

QString JsonReader::text(const char* key, const QString& fallback) const {
    return optText(key).value_or(fallback);
}

QString JsonReader::requiredText(const char* key) const {
    auto v = optText(key);
    // Absent, null and a wrong type all end in the same "expected a string" message.
    if (!v)
        fail(key, "a string");
    return *v;
}

void JsonReader::checkText(const char* key) const {
    (void)optText(key);
}

qint64 JsonReader::truncate(const Json& number, const char* context, const char* key) {
    // Unsigned values above the qint64 maximum clamp to it, so 18446744073709551615 becomes
    // 9223372036854775807.
    if (number.is_number_integer())
        return number.is_number_unsigned()
                   ? qint64(std::min<std::uint64_t>(number.get<std::uint64_t>(),
                                                    std::uint64_t(std::numeric_limits<qint64>::max())))
                   : qint64(number.get<std::int64_t>());
    if (number.is_number_float()) {
        // Cut toward zero, so -2.7 gives -2; values at or beyond the range limits are clamped,
        // since converting them to qint64 directly would be undefined behaviour.
        const double d = std::trunc(number.get<double>());
        if (d >= double(std::numeric_limits<qint64>::max()))
            return std::numeric_limits<qint64>::max();
        if (d <= double(std::numeric_limits<qint64>::min()))
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    // Strings, booleans, objects and arrays reach this throw.
    throw ParseError(
        QStringLiteral("%1.%2: expected a number").arg(QLatin1String(context), QLatin1String(key)));
}

std::optional<qint64> JsonReader::optInt(const char* key) const {
    const Json* v = find(key);
    if (!v)
        return std::nullopt;
    return truncate(*v, m_context, key);
}

qint64 JsonReader::integer(const char* key, qint64 fallback) const {
    return optInt(key).value_or(fallback);
}

qint64 JsonReader::requiredInt(const char* key) const {
    auto v = optInt(key);
    if (!v)
        fail(key, "a number");
    return *v;
}

std::optional<Json> JsonReader::optObject(const char* key) const {
    const Json* v = find(key);
    if (!v)
        return std::nullopt;
    if (!v->is_object())
        fail(key, "an object");
    return *v;
}

Json JsonReader::requiredObject(const char* key) const {
    auto v = optObject(key);
    if (!v)
        fail(key, "an object");
    // Moves out of the local copy; the source answer is left unchanged.
    return std::move(*v);
}

std::optional<Json> JsonReader::optArray(const char* key) const {
    const Json* v = find(key);
    if (!v)
        return std::nullopt;
    if (!v->is_array())
        fail(key, "an array");
    return *v;
}

Json JsonReader::requiredArray(const char* key) const {
    auto v = optArray(key);
    if (!v)
        fail(key, "an array");
    return std::move(*v);
}

std::optional<double> JsonReader::optNumber(const char* key) const {
    const Json* v = find(key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        fail(key, "a number");
    // Integers are widened to double, so very large ones may lose precision.
    return v->get<double>();
}

double JsonReader::number(const char* key, double fallback) const {
    return optNumber(key).value_or(fallback);
}

const Json& JsonReader::emptyObject() {
    // A function-local static, so objectOrEmpty can return a reference that outlives the call.
    static const Json empty = Json::object();
    return empty;
}

const Json* JsonReader::objectOrNull(const char* key) const {
    const Json* v = find(key);
    // A wrong type is treated like absence here, unlike in optObject, which throws.
    return v && v->is_object() ? v : nullptr;
}

const Json& JsonReader::objectOrEmpty(const char* key) const {
    const Json* v = objectOrNull(key);
    return v ? *v : emptyObject();
}

const Json* JsonReader::arrayOrNull(const char* key) const {
    const Json* v = find(key);
    return v && v->is_array() ? v : nullptr;
}

std::optional<QString> JsonReader::textOrNull(const char* key) const {
    const Json* v = find(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return toQString(v->get_ref<const std::string&>());
}

std::optional<qint64> JsonReader::intOrNull(const char* key) const {
    const Json* v = find(key);
    if (!v || !v->is_number())
        return std::nullopt;
    return truncate(*v, m_context, key);
}

// Unlike requiredArray, this returns a reference into the borrowed object, which stays valid only
// while that JSON lives.
const Json& JsonReader::requiredArrayRef(const char* key) const {
    const Json* v = find(key);
    if (!v || !v->is_array())
        fail(key, "an array");
    return *v;
}

std::optional<QString> JsonReader::optTextForm(const char* key) const {
    const Json* v = find(key);
    if (!v)
        return std::nullopt;
    if (v->is_string())
        return toQString(v->get_ref<const std::string&>());
    // Numbers, booleans, objects and arrays use their compact JSON text, so true gives "true" and
    // 149.5 gives "149.5".
    return toQString(v->dump());
}

} // namespace zorvan
