#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

namespace zorvan {

// Gives every paragraph of a TextEdit's document a proportional line height (TextEdit has no
// lineHeight of its own).
class TextLineHeight : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY changed)
public:
    using QObject::QObject;

    QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal lineHeight);

signals:
    void changed();

private:
    void _apply();

    QPointer<QQuickTextDocument> m_document;
    QPointer<QTextDocument> m_text;
    qreal m_lineHeight = 1.0;
    bool m_applying = false;
};

} // namespace zorvan
