/*
 * Restores a window's last normal geometry and maximised state from an INI file, and saves them
 * back. `attach` reads the file, fits the saved rectangle onto a current screen and starts
 * following the window's position, size and state. Each change restarts a 250 ms single-shot
 * timer, and its `_record` keeps the geometry only while the window is visible, not minimised and
 * neither maximised nor full screen. `save`, run on the window's Close event and at application
 * quit, first flushes a pending record. `show` needs `attach` first, so that the maximised flag
 * has been read.
 */
#include "WindowGeometry.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

namespace zorvan {

namespace {
const QString keyX = QStringLiteral("window/x");
const QString keyY = QStringLiteral("window/y");
const QString keyWidth = QStringLiteral("window/width");
const QString keyHeight = QStringLiteral("window/height");
const QString keyMaximized = QStringLiteral("window/maximized");

// An empty intersection is invalid and counts as 0; the 64-bit product cannot overflow for large
// screens.
qint64 area(const QRect& rect) {
    return rect.isValid() ? qint64(rect.width()) * rect.height() : 0;
}
} // namespace

WindowGeometry::WindowGeometry(const QString& filePath, QObject* parent)
    : QObject(parent), m_filePath(filePath) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(250);
    connect(&m_settle, &QTimer::timeout, this, &WindowGeometry::_record);
}

QString WindowGeometry::defaultFilePath() {
    // A relative or unset value is ignored, and the home directory's default is used instead.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Zorvan/window.ini");
}

QRect WindowGeometry::fitted(const QRect& saved, const QList<QRect>& screens) {
    // With no screens, or nothing saved, there is nothing to fit to, so the rectangle comes back
    // unchanged.
    if (screens.isEmpty() || !saved.isValid())
        return saved;
    QRect screen = screens.constFirst();
    qint64 best = 0;
    for (const QRect& candidate : screens) {
        const qint64 overlap = area(candidate.intersected(saved));
        // Best starts at 0, so only a screen that overlaps replaces the first one, and on a tie
        // the earlier screen stays.
        if (overlap > best) {
            best = overlap;
            screen = candidate;
        }
    }
    QRect result(saved.topLeft(), saved.size().boundedTo(screen.size()));
    if (best == 0) {
        result.moveCenter(screen.center());
        return result;
    }
    // For screen (0,0 1920x1080) and saved (1800,100 400x300), the overlap is 120x300, so left is
    // bounded by 1919 - 400 + 1 = 1520 and top stays 100.
    result.moveLeft(qBound(screen.left(), result.left(), screen.right() - result.width() + 1));
    result.moveTop(qBound(screen.top(), result.top(), screen.bottom() - result.height() + 1));
    return result;
}

void WindowGeometry::attach(QWindow* window) {
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!window)
        return;

    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());

    QRect saved;
    if (!m_filePath.isEmpty()) {
        const QSettings settings(m_filePath, QSettings::IniFormat);
        saved = QRect(settings.value(keyX).toInt(), settings.value(keyY).toInt(),
                      settings.value(keyWidth).toInt(), settings.value(keyHeight).toInt());
        // Missing keys read as 0 and give an invalid rectangle, which takes the first-start path;
        // the maximised flag counts only with a valid rectangle.
        m_maximized = saved.isValid() && settings.value(keyMaximized).toBool();
    }
    if (saved.isValid()) {
        window->setGeometry(fitted(saved, screens));
    } else if (!screens.isEmpty()) {
        // First start: the window's own size, as far as the screen allows.
        window->resize(window->size().boundedTo(screens.constFirst().size()));
    }
    // Starting from the placed geometry means a save without any move still writes a valid place.
    m_normal = window->geometry();

    window->installEventFilter(this);
    connect(window, &QWindow::xChanged, this, &WindowGeometry::_track);
    connect(window, &QWindow::yChanged, this, &WindowGeometry::_track);
    connect(window, &QWindow::widthChanged, this, &WindowGeometry::_track);
    connect(window, &QWindow::heightChanged, this, &WindowGeometry::_track);
    connect(window, &QWindow::windowStateChanged, this, &WindowGeometry::_track);
    // Saving at quit also covers a window that is never closed.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowGeometry::save);
}

void WindowGeometry::show() {
    if (!m_window)
        return;
    if (m_maximized)
        m_window->showMaximized();
    else
        m_window->show();
}

void WindowGeometry::_track() {
    m_settle.start();
}

void WindowGeometry::_record() {
    // Stopped here, so a direct call from `save` leaves no timer pending.
    m_settle.stop();
    if (!m_window || !m_window->isVisible())
        return;
    const Qt::WindowStates states = m_window->windowStates();
    // While minimised the previous values are kept, since the window's current geometry is not its
    // normal place.
    if (states & Qt::WindowMinimized)
        return;
    // Full screen counts as maximised, and `m_normal` keeps the last normal place, so a restore
    // returns to it.
    m_maximized = states & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!m_maximized)
        m_normal = m_window->geometry();
}

void WindowGeometry::save() {
    if (m_settle.isActive())
        _record();
    // Nothing is written with an empty path or before any valid geometry is known.
    if (m_filePath.isEmpty() || !m_normal.isValid())
        return;
    // The state directory may not exist on a first run, so it is created first.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(keyX, m_normal.x());
    settings.setValue(keyY, m_normal.y());
    settings.setValue(keyWidth, m_normal.width());
    settings.setValue(keyHeight, m_normal.height());
    settings.setValue(keyMaximized, m_maximized);
}

bool WindowGeometry::eventFilter(QObject* watched, QEvent* event) {
    // Saved on Close, while the window still reports its geometry; the event itself passes on
    // unchanged.
    if (watched == m_window && event->type() == QEvent::Close)
        save();
    return QObject::eventFilter(watched, event);
}

} // namespace zorvan
