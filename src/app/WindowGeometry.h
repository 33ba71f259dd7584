#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

class QWindow;

namespace zorvan {

// Remembers the window's size, position and maximised state from one run to the next, in an INI file
// under the user's state directory. A saved place is brought back onto a screen that exists now.
class WindowGeometry : public QObject {
    Q_OBJECT
public:
    // An empty path remembers nothing.
    explicit WindowGeometry(const QString& filePath = defaultFilePath(), QObject* parent = nullptr);

    // "$XDG_STATE_HOME/Zorvan/window.ini" (~/.local/state when unset).
    static QString defaultFilePath();

    // `saved` moved, and shrunk when it must, so that it lies within one of the screens' available
    // areas: the one it overlaps most, else the first (centred there).
    static QRect fitted(const QRect& saved, const QList<QRect>& screens);

    // Places a window that is not shown yet where it was last time, and follows it from then on: its
    // place is saved when it closes and when the program quits.
    void attach(QWindow* window);
    // Shows the attached window, maximised when it was.
    void show();
    void save();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _track();
    void _record();

    QString m_filePath;
    QPointer<QWindow> m_window;
    QRect m_normal; // the last geometry neither maximised nor minimised
    bool m_maximized = false;
    // Moves and resizes settle before they count: a window being maximised may report its new size
    // before its new state.
    QTimer m_settle;
};

} // namespace zorvan
