#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zorvan {

// The Linux system description from the os-release file: /etc/os-release, or /usr/lib/os-release
// when the first cannot be read.
class OsRelease {
public:
    static QStringList defaultPaths();

    // The files to try, in order.
    explicit OsRelease(QStringList paths = defaultPaths());

    // "prettyName" (PRETTY_NAME), "name" (NAME) and "version" (VERSION), each only when the file has
    // it. Throws StorageError when none of the files can be read.
    QVariantMap read() const;

    // The assignments of an os-release text: KEY=value lines with shell-style quoting (single quotes
    // literal; in double quotes a backslash escapes $ " \ and `; outside quotes it escapes any
    // character). Comments, blank lines and lines that are no assignment are skipped.
    static QHash<QString, QString> parse(const QByteArray& content);
    // The description (as read() gives it) of one os-release text.
    static QVariantMap describe(const QByteArray& content);

private:
    QStringList m_paths;
};

} // namespace zorvan
