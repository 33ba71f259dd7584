/*
 * Paints parsed SVG path data, scaled from a view box onto the item. Each setter stores its value,
 * schedules a repaint and emits the single changed signal. setPath also parses the text once, so
 * paint only has to transform and draw the cached QPainterPath.
 */
#include "shared/widgets/PaintedPath.h"

#include "shared/widgets/SvgPathData.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace zorvan {

PaintedPath::PaintedPath(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // Redrawn at the new size rather than scaled: edges stay sharp.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

// Shared by every setter except setPath. Equal values do nothing, so a binding that writes the
// same value again causes no repaint.
template <typename T> void PaintedPath::assign(T& member, const T& value) {
    if (member == value)
        return;
    member = value;
    update();
    emit changed();
}

void PaintedPath::setPath(const QString& path) {
    if (m_path == path)
        return;
    m_path = path;
    const std::optional<QPainterPath> parsed = parseSvgPathData(path);
    m_valid = parsed.has_value();
    // Invalid data leaves an empty path, which paint skips.
    m_parsed = parsed.value_or(QPainterPath());
    update();
    emit changed();
}

void PaintedPath::setViewBox(const QRectF& viewBox) {
    assign(m_viewBox, viewBox);
}
void PaintedPath::setFillColor(const QColor& color) {
    assign(m_fillColor, color);
}
void PaintedPath::setGradientEndColor(const QColor& color) {
    assign(m_gradientEndColor, color);
}
void PaintedPath::setStrokeColor(const QColor& color) {
    assign(m_strokeColor, color);
}
void PaintedPath::setStrokeWidth(qreal width) {
    assign(m_strokeWidth, width);
}
void PaintedPath::setEvenOddFill(bool evenOdd) {
    assign(m_evenOddFill, evenOdd);
}
void PaintedPath::setRoundCaps(bool round) {
    assign(m_roundCaps, round);
}
void PaintedPath::setRoundJoins(bool round) {
    assign(m_roundJoins, round);
}

void PaintedPath::paint(QPainter* painter) {
    if (m_parsed.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const QRectF box = m_viewBox.isEmpty() ? QRectF(0, 0, width(), height()) : m_viewBox;
    painter->setRenderHint(QPainter::Antialiasing);
    // Maps the view box onto the item. A box of 4,4,16,16 on a 32 by 32 item scales by 2 and
    // shifts by -4,-4, so the point (4,4) lands on the item's corner.
    painter->scale(width() / box.width(), height() / box.height());
    painter->translate(-box.topLeft());

    QPainterPath shape = m_parsed;
    shape.setFillRule(m_evenOddFill ? Qt::OddEvenFill : Qt::WindingFill);
    // The gradient runs in path coordinates from one corner of the view box to the other, and it
    // replaces the plain fill.
    if (m_gradientEndColor.isValid()) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, m_fillColor);
        gradient.setColorAt(1, m_gradientEndColor);
        painter->fillPath(shape, gradient);
    } else if (m_fillColor.alpha() > 0) {
        painter->fillPath(shape, m_fillColor);
    }
    if (m_strokeColor.alpha() > 0 && m_strokeWidth > 0) {
        // The pen is scaled along with the painter, so the stroke width is in view-box units.
        QPen pen(m_strokeColor, m_strokeWidth);
        pen.setCapStyle(m_roundCaps ? Qt::RoundCap : Qt::SquareCap);
        pen.setJoinStyle(m_roundJoins ? Qt::RoundJoin : Qt::BevelJoin);
        painter->strokePath(shape, pen);
    }
}

} // namespace zorvan
