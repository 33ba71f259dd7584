#pragma once

#include "ShellDestinationModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

class Navigator;

// The rules of the navigation shell: which destination the current path marks, what selecting one
// does, and which layout a window width gets.
class AppShellState : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("shared/widgets/Navigator.h")
    QML_ELEMENT
    Q_PROPERTY(zorvan::Navigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(zorvan::ShellDestinationModel* destinations READ destinations CONSTANT)
public:
    static constexpr int railMinimumWidth = 900;

    explicit AppShellState(QObject* parent = nullptr);

    Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);
    int currentIndex() const { return m_currentIndex; }
    ShellDestinationModel* destinations() { return &m_destinations; }

    // The destination that `path` marks as selected when nothing is known of how the user got there.
    static int _currentIndex(const QString& path);
    // The destination marked on `path` when the user came from the destination `cameFrom` (-1: none).
    // A page outside the five destinations (the subscription, the devices, a pushed page) keeps the
    // destination it was opened from; the administration pages always belong to the profile.
    static int _currentIndex(const QString& path, int cameFrom);
    Q_INVOKABLE static bool usesRail(qreal windowWidth) { return windowWidth >= railMinimumWidth; }

    // Goes to the destination's path unless it is the path shown already.
    Q_INVOKABLE void _onDestinationSelected(int index);
    static void selectDestination(Navigator* navigator, int index);

signals:
    void navigatorChanged();
    void currentIndexChanged();

private:
    void _onLocationChanged();

    QPointer<Navigator> m_navigator;
    int m_currentIndex = 0;
    bool m_known = false;
    ShellDestinationModel m_destinations;
};

} // namespace zorvan
