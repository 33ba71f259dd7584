#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace zorvan::testing {

// Private XDG directories where a test registers small desktop entries for URL schemes; each entry
// runs a script that appends the link it receives to <id>.log. GLib reads the XDG variables once per
// process: call install() in main() or initTestCase(), before anything asks GIO.
class DesktopHandlers {
public:
    bool install() {
        if (!m_root.isValid())
            return false;
        QDir().mkpath(dataHome() + QStringLiteral("/applications"));
        QDir().mkpath(configHome());
        QDir().mkpath(m_root.filePath(QStringLiteral("system")));
        // Nothing from the machine's own application dirs may answer.
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
        qputenv("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("system")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_root.filePath(QStringLiteral("system")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        return true;
    }

    // Registers `id` as the default handler of the schemes (replacing the defaults written before).
    void setHandler(const QString& id, const QStringList& schemes) {
        const QString script = m_root.filePath(id + QStringLiteral(".sh"));
        write(script, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(logFile(id)));
        QFile::setPermissions(script,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QStringList mime;
        QString defaults = QStringLiteral("[Default Applications]\n");
        for (const QString& scheme : schemes) {
            mime << QStringLiteral("x-scheme-handler/") + scheme;
            defaults += QStringLiteral("x-scheme-handler/%1=%2.desktop\n").arg(scheme, id);
        }
        write(entryFile(id),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %u\nMimeType=%3;\n"
                             "NoDisplay=true\n")
                  .arg(id, script, mime.join(QLatin1Char(';'))));
        write(configHome() + QStringLiteral("/mimeapps.list"), defaults);
    }

    void removeHandler(const QString& id) {
        QFile::remove(entryFile(id));
        QFile::remove(configHome() + QStringLiteral("/mimeapps.list"));
    }

    // The links the handler has received so far.
    QStringList received(const QString& id) const {
        QFile file(logFile(id));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString dataHome() const { return m_root.filePath(QStringLiteral("data")); }
    QString configHome() const { return m_root.filePath(QStringLiteral("config")); }
    QString logFile(const QString& id) const { return m_root.filePath(id + QStringLiteral(".log")); }
    QString entryFile(const QString& id) const {
        return dataHome() + QStringLiteral("/applications/") + id + QStringLiteral(".desktop");
    }
    static void write(const QString& path, const QString& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    }

    QTemporaryDir m_root;
};

} // namespace zorvan::testing
