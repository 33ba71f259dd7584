#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// SVG path data drawn with the CPU painter into the item's own texture, with smooth edges: a
// software renderer draws it as one more image, where a smoothed Shape needs a layer of its own (an
// extra render pass and shader variants at the first frame). `viewBox` is the path's coordinate space,
// stretched over the item (the item's own size when empty). The fill is `fillColor`, or when
// `gradientEndColor` is set a linear gradient from `fillColor` at the view box's top left to it at the
// bottom right.
class PaintedPath : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY changed)
    Q_PROPERTY(QRectF viewBox READ viewBox WRITE setViewBox NOTIFY changed)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY changed)
    Q_PROPERTY(QColor gradientEndColor READ gradientEndColor WRITE setGradientEndColor NOTIFY changed)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY changed)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
    Q_PROPERTY(bool evenOddFill READ evenOddFill WRITE setEvenOddFill NOTIFY changed)
    Q_PROPERTY(bool roundCaps READ roundCaps WRITE setRoundCaps NOTIFY changed)    // else square
    Q_PROPERTY(bool roundJoins READ roundJoins WRITE setRoundJoins NOTIFY changed) // else bevelled
    // False when `path` is not valid path data (nothing is drawn then).
    Q_PROPERTY(bool valid READ isValid NOTIFY changed)
public:
    explicit PaintedPath(QQuickItem* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    QRectF viewBox() const { return m_viewBox; }
    void setViewBox(const QRectF& viewBox);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);
    QColor gradientEndColor() const { return m_gradientEndColor; }
    void setGradientEndColor(const QColor& color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    bool evenOddFill() const { return m_evenOddFill; }
    void setEvenOddFill(bool evenOdd);
    bool roundCaps() const { return m_roundCaps; }
    void setRoundCaps(bool round);
    bool roundJoins() const { return m_roundJoins; }
    void setRoundJoins(bool round);
    bool isValid() const { return m_valid; }

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    template <typename T> void assign(T& member, const T& value);

    QString m_path;
    QPainterPath m_parsed;
    bool m_valid = true;
    QRectF m_viewBox;
    QColor m_fillColor = Qt::transparent;
    QColor m_gradientEndColor;
    QColor m_strokeColor = Qt::transparent;
    qreal m_strokeWidth = 1;
    bool m_evenOddFill = false;
    bool m_roundCaps = false;
    bool m_roundJoins = false;
};

} // namespace zorvan
