#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// AppFormatters for QML: `AppFormatters.fallback(text)`, `AppFormatters.fallback(text, "нет")`,
// `AppFormatters.dateTime(text)`. A null or undefined value counts as nothing.
class AppFormattersQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppFormatters)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QString fallback(const QVariant& value, const QString& empty = QStringLiteral("—"));
    Q_INVOKABLE static QString dateTime(const QVariant& value);
};

} // namespace zorvan
