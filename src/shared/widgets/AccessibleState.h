#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// What QML's own Accessible attached type cannot express in Qt 6.4: whether an element opens and
// closes (and is open now), whether it is busy, whether its content was refused (a field under an
// error text), whether it does nothing when pressed although it is built on a button (`inert`: it
// offers no action), and a role that sticks (a Quick Control puts its own role back over
// `Accessible.role` when accessibility turns on). `AccessibleItem` reports them.
//     AccessibleState.expanded: section.expanded
//     AccessibleState.role: Accessible.RadioButton
class AccessibleState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AccessibleState is an attached type")
    QML_ATTACHED(zorvan::AccessibleState) // qualified: the QML type registrar does not resolve namespaces
    Q_PROPERTY(bool expandable READ expandable WRITE setExpandable NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY changed)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY changed)
    Q_PROPERTY(bool invalid READ invalid WRITE setInvalid NOTIFY changed)
    Q_PROPERTY(bool inert READ inert WRITE setInert NOTIFY changed)
    // A QAccessible::Role; -1 leaves the item's own.
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY changed)
public:
    using QObject::QObject;

    static AccessibleState* qmlAttachedProperties(QObject* object) { return new AccessibleState(object); }
    // The attached object of `item`, or null when QML never set one.
    static AccessibleState* of(const QObject* item);

    // Setting `expanded` makes the element expandable.
    bool expandable() const { return m_expandable; }
    void setExpandable(bool value);
    bool expanded() const { return m_expanded; }
    void setExpanded(bool value);
    bool busy() const { return m_busy; }
    void setBusy(bool value);
    bool invalid() const { return m_invalid; }
    void setInvalid(bool value);
    bool inert() const { return m_inert; }
    void setInert(bool value);
    int role() const { return m_role; }
    void setRole(int role);

signals:
    void changed();

private:
    void _announce(bool expansion, bool busy, bool invalid = false);

    bool m_expandable = false;
    bool m_expanded = false;
    bool m_busy = false;
    bool m_invalid = false;
    bool m_inert = false;
    int m_role = -1;
};

} // namespace zorvan
