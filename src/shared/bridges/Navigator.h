#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// What a page may ask of the window's navigation: go to a path (replacing the location), push a path
// (or a page without a route) on top, or go back. The application's router implements it and hands itself to
// every page.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("implemented by the application's router")
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY locationChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY locationChanged)
public:
    using QObject::QObject;

    virtual QString currentPath() const = 0;
    virtual bool canPop() const = 0;

    Q_INVOKABLE virtual void go(const QString& location) = 0;
    Q_INVOKABLE virtual void pushPath(const QString& location) = 0;
    // Pushes a path and finishes when that page has left the stack again. A navigator without a stack
    // of its own pushes and finishes at once.
    virtual QFuture<void> pushAndWait(const QString& location) {
        pushPath(location);
        return QtFuture::makeReadyFuture();
    }
    Q_INVOKABLE virtual void pop() = 0;
    // Puts a page that has no route of its own on top (the location stays), built from `page` with the
    // given initial properties.
    Q_INVOKABLE virtual void pushPage(const QUrl& page, const QVariantMap& properties) = 0;

signals:
    void locationChanged();
};

} // namespace zorvan
