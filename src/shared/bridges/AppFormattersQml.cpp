/*
 * Turns a QML value into optional text before passing it to AppFormatters: an invalid or null
 * variant becomes nothing, and anything else becomes its string form.
 */
#include "AppFormattersQml.h"

#include "core/utils/AppFormatters.h"

namespace zorvan {

namespace {
std::optional<QString> textOf(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}
} // namespace

QString AppFormattersQml::fallback(const QVariant& value, const QString& empty) {
    return AppFormatters::fallback(textOf(value), empty);
}

QString AppFormattersQml::dateTime(const QVariant& value) {
    return AppFormatters::dateTime(textOf(value));
}

} // namespace zorvan
