/*
 * Parses SVG path data into a QPainterPath. PathReader is a cursor over the text that reads
 * command letters, numbers and arc flags, skipping spaces and commas before each one; a failed
 * number read returns the cursor to where the number began. parseSvgPathData loops over segments,
 * keeping the current point, the start of the subpath and the last cubic or quadratic control
 * point. It returns nullopt at the first malformed segment rather than a partial path.
 */
#include "shared/widgets/SvgPathData.h"

#include <QtQuick/private/qquicksvgparser_p.h>

#include <cmath>

namespace zorvan {

namespace {

class PathReader {
public:
    explicit PathReader(QStringView text) : m_text(text) {}

    bool atEnd() {
        skipSeparators();
        return m_pos >= m_text.size();
    }

    // The next command letter, if a letter comes next.
    std::optional<QChar> command() {
        skipSeparators();
        if (m_pos < m_text.size() && m_text[m_pos].isLetter())
            return m_text[m_pos++];
        return std::nullopt;
    }

    // Reads an optional sign, digits, an optional fraction and an optional exponent, and needs at
    // least one digit on either side of the point. "1.5.5" reads as 1.5 and then .5, because a
    // second point ends the first number.
    std::optional<double> number() {
        skipSeparators();
        const qsizetype start = m_pos;
        if (m_pos < m_text.size() && (m_text[m_pos] == u'+' || m_text[m_pos] == u'-'))
            ++m_pos;
        bool digits = skipDigits();
        if (m_pos < m_text.size() && m_text[m_pos] == u'.') {
            ++m_pos;
            digits = skipDigits() || digits;
        }
        if (!digits) {
            m_pos = start;
            return std::nullopt;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == u'e' || m_text[m_pos] == u'E')) {
            const qsizetype mantissaEnd = m_pos;
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == u'+' || m_text[m_pos] == u'-'))
                ++m_pos;
            if (!skipDigits())
                m_pos = mantissaEnd; // an "e" without digits is not part of the number
        }
        bool ok = false;
        const double value = m_text.sliced(start, m_pos - start).toDouble(&ok);
        // Values outside the range of double are refused, whether the conversion reports failure
        // or yields an infinity.
        if (!ok || !std::isfinite(value)) {
            m_pos = start;
            return std::nullopt;
        }
        return value;
    }

    // An arc flag: a single "0" or "1", which needs no separator after it.
    std::optional<bool> flag() {
        skipSeparators();
        if (m_pos < m_text.size() && (m_text[m_pos] == u'0' || m_text[m_pos] == u'1'))
            return m_text[m_pos++] == u'1';
        return std::nullopt;
    }

private:
    void skipSeparators() {
        while (m_pos < m_text.size() && (m_text[m_pos].isSpace() || m_text[m_pos] == u','))
            ++m_pos;
    }
    bool skipDigits() {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9')
            ++m_pos;
        return m_pos > start;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<QPainterPath> parseSvgPathData(QStringView data) {
    PathReader in(data);
    QPainterPath path;
    QPointF current;
    QPointF subpathStart;
    // The last control point of a cubic (C, S) or quadratic (Q, T) segment, which S and T reflect.
    std::optional<QPointF> lastCubic;
    std::optional<QPointF> lastQuad;
    QChar command;

    while (!in.atEnd()) {
        // When no letter follows, the previous command repeats with a new set of arguments, so "L1
        // 1 2 2" draws two lines.
        if (const std::optional<QChar> next = in.command())
            command = *next;
        else if (command.isNull() || command.toUpper() == u'Z')
            return std::nullopt; // numbers before any command, or after a close
        else if (command == u'M')
            command = u'L'; // the pairs after a move are lines
        else if (command == u'm')
            command = u'l';

        const bool relative = command.isLower();
        // Each relative segment is measured from the point where that segment starts, even when
        // its command is repeated.
        const QPointF origin = relative ? current : QPointF();
        auto point = [&]() -> std::optional<QPointF> {
            const std::optional<double> x = in.number();
            const std::optional<double> y = x ? in.number() : std::nullopt;
            if (!y)
                return std::nullopt;
            return origin + QPointF(*x, *y);
        };
        std::optional<QPointF> cubicControl;
        std::optional<QPointF> quadControl;

        switch (command.toUpper().unicode()) {
        case u'M': {
            const auto to = point();
            if (!to)
                return std::nullopt;
            path.moveTo(*to);
            current = subpathStart = *to;
            break;
        }
        case u'Z':
            path.closeSubpath();
            // After a close, the next relative move starts from the subpath's first point.
            current = subpathStart;
            break;
        case u'L': {
            const auto to = point();
            if (!to)
                return std::nullopt;
            path.lineTo(*to);
            current = *to;
            break;
        }
        case u'H':
        case u'V': {
            const std::optional<double> value = in.number();
            if (!value)
                return std::nullopt;
            QPointF to = current;
            if (command.toUpper() == u'H')
                to.setX(*value + origin.x());
            else
                to.setY(*value + origin.y());
            path.lineTo(to);
            current = to;
            break;
        }
        case u'C':
        case u'S': {
            std::optional<QPointF> first;
            if (command.toUpper() == u'C')
                first = point();
            else
                first = lastCubic ? 2 * current - *lastCubic : current;
            const auto second = first ? point() : std::nullopt;
            const auto to = second ? point() : std::nullopt;
            if (!to)
                return std::nullopt;
            path.cubicTo(*first, *second, *to);
            cubicControl = *second;
            current = *to;
            break;
        }
        case u'Q':
        case u'T': {
            std::optional<QPointF> control;
            if (command.toUpper() == u'Q')
                control = point();
            else
                control = lastQuad ? 2 * current - *lastQuad : current;
            const auto to = control ? point() : std::nullopt;
            if (!to)
                return std::nullopt;
            path.quadTo(*control, *to);
            quadControl = *control;
            current = *to;
            break;
        }
        case u'A': {
            const std::optional<double> rx = in.number();
            const std::optional<double> ry = rx ? in.number() : std::nullopt;
            const std::optional<double> rotation = ry ? in.number() : std::nullopt;
            const std::optional<bool> large = rotation ? in.flag() : std::nullopt;
            const std::optional<bool> sweep = large ? in.flag() : std::nullopt;
            const auto to = sweep ? point() : std::nullopt;
            if (!to)
                return std::nullopt;
            // Negative radii are used by their size.
            if (*rx == 0 || *ry == 0)
                path.lineTo(*to); // a flat arc is a line
            else
                QQuickSvgParser::pathArc(path, std::abs(*rx), std::abs(*ry), *rotation, *large, *sweep,
                                         to->x(), to->y(), current.x(), current.y());
            current = *to;
            break;
        }
        // Any other letter makes the whole text invalid, such as the one left after a number like
        // "2e".
        default:
            return std::nullopt;
        }
        // These are set after every segment, so they hold a control point only when the segment
        // just drawn was of that kind; an S after an L starts from the current point.
        lastCubic = cubicControl;
        lastQuad = quadControl;
    }
    // Reached only when the whole text has parsed; an empty text gives an empty path.
    return path;
}

} // namespace zorvan
