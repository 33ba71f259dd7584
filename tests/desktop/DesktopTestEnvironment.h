#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// A private home for the programs a desktop test starts, and a session bus of its own that serves
// nothing (no Secret Service, nothing to activate), so that no test touches the user's session.
class DesktopTestEnvironment {
public:
    DesktopTestEnvironment() {
        for (const char* dir : {"home", "data", "config", "cache", "state", "run"})
            QDir().mkpath(path(dir));
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~DesktopTestEnvironment() { stopBus(); }

    bool isValid() const { return m_root.isValid(); }
    QString path(const QString& name) const { return m_root.path() + "/" + name; }

    // Starts the private bus; its address, or empty when dbus-daemon did not start.
    QString startBus() {
        const QString config = path("bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig>\n  <type>session</type>\n  <listen>unix:dir=" +
                   QFile::encodeName(path("run")) +
                   "</listen>\n  <auth>EXTERNAL</auth>\n"
                   "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
        file.close();
        m_bus.start("dbus-daemon", {"--nofork", "--config-file=" + config, "--print-address=1"});
        if (!m_bus.waitForStarted(10000))
            return {};
        while (!m_bus.canReadLine())
            if (!m_bus.waitForReadyRead(10000))
                return {};
        return QString::fromUtf8(m_bus.readLine()).trimmed();
    }

    void stopBus() {
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }

    // The environment of a started program: the private home and XDG directories, no display,
    // and `busAddress` as its session bus (a path where nothing listens: no bus).
    QProcessEnvironment environment(const QString& busAddress) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            env.remove(name);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", path("home"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_STATE_HOME", path("state"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("DBUS_SESSION_BUS_ADDRESS",
                   busAddress.isEmpty() ? "unix:path=" + path("run/no-bus") : busAddress);
        return env;
    }

private:
    QTemporaryDir m_root;
    QProcess m_bus;
};
