/*
 * Reads the first readable os-release file and extracts three description fields. read tries the
 * paths in order and hands the bytes to describe. describe parses KEY=value lines through parse
 * and copies PRETTY_NAME, NAME and VERSION under camel-case names. parse unquotes each value with
 * a small state machine that follows shell quoting.
 */
#include "core/device/OsRelease.h"

#include "core/api/ApiError.h"

#include <QFile>
#include <QRegularExpression>

namespace zorvan {

namespace {

// The mode carries across quote pairs, so adjacent pieces join: 'a b'"c" gives "a bc". An unclosed
// quote keeps the rest of the text as it is.
QString unquote(QStringView raw) {
    enum class Mode { Plain, Single, Double };
    Mode mode = Mode::Plain;
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        switch (mode) {
        case Mode::Single:
            if (c == QLatin1Char('\''))
                mode = Mode::Plain;
            else
                out += c;
            break;
        case Mode::Double:
            if (c == QLatin1Char('"')) {
                mode = Mode::Plain;
            } else if (c == QLatin1Char('\\') && i + 1 < raw.size() &&
                       QStringView(u"$\"\\`").contains(raw[i + 1])) {
                out += raw[++i];
            } else {
                out += c;
            }
            break;
        case Mode::Plain:
            if (c == QLatin1Char('\''))
                mode = Mode::Single;
            else if (c == QLatin1Char('"'))
                mode = Mode::Double;
            else if (c == QLatin1Char('\\') && i + 1 < raw.size())
                out += raw[++i];
            else
                out += c;
            break;
        }
    }
    return out;
}

} // namespace

QStringList OsRelease::defaultPaths() {
    return {QStringLiteral("/etc/os-release"), QStringLiteral("/usr/lib/os-release")};
}

OsRelease::OsRelease(QStringList paths) : m_paths(std::move(paths)) {}

QHash<QString, QString> OsRelease::parse(const QByteArray& content) {
    static const QRegularExpression assignment(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)=(.*)$"));
    QHash<QString, QString> values;
    const QString text = QString::fromUtf8(content);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Lines are trimmed first, so indented assignments and "\r\n" endings still match.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch m = assignment.match(line);
        if (!m.hasMatch())
            continue;
        // A repeated key keeps its last value, because insert replaces the earlier one.
        values.insert(m.captured(1), unquote(m.capturedView(2)));
    }
    return values;
}

QVariantMap OsRelease::describe(const QByteArray& content) {
    const QHash<QString, QString> values = parse(content);
    QVariantMap description;
    const std::pair<const char*, const char*> fields[] = {
        {"prettyName", "PRETTY_NAME"}, {"name", "NAME"}, {"version", "VERSION"}};
    for (const auto& [field, key] : fields) {
        const auto it = values.constFind(QLatin1String(key));
        // Only keys present in the file are copied; an empty value still counts as present.
        if (it != values.constEnd())
            description.insert(QLatin1String(field), *it);
    }
    return description;
}

QVariantMap OsRelease::read() const {
    for (const QString& path : m_paths) {
        QFile file(path);
        // An unreadable file is skipped; the first file that opens is used even if it lacks every
        // field.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        return describe(file.readAll());
    }
    throw StorageError(
        QStringLiteral("No readable os-release file in %1").arg(m_paths.join(QStringLiteral(", "))));
}

} // namespace zorvan
