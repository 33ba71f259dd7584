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
    Q_MOC_INCLUDE("shared/bridges/Navigator.h")
    QML_ELEMENT
    Q_PROPERTY(zorvan::Navigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(zorvan::ShellDestinationModel* destinations READ destinations CONSTANT)
public:
    static constexpr int railMinimumWidth = 900;

    explicit AppShellState(QObject* parent = nullptr);

    Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);
    int currentIndex() const;
    ShellDestinationModel* destinations() { return &m_destinations; }

    // The destination that `path` marks as selected.
    static int _currentIndex(const QString& path);
    Q_INVOKABLE static bool usesRail(qreal windowWidth) { return windowWidth >= railMinimumWidth; }

    // Goes to the destination's path unless it is the path shown already.
    Q_INVOKABLE void _onDestinationSelected(int index);
    static void selectDestination(Navigator* navigator, int index);

signals:
    void navigatorChanged();
    void currentIndexChanged();

private:
    QPointer<Navigator> m_navigator;
    ShellDestinationModel m_destinations;
};

} // namespace zorvan
