#include "shared/widgets/SvgPathData.h"

#include <QTest>

using namespace zorvan;

namespace {
// The path's elements as text ("M 4 10.5 | L 12 3.8 | C 1 2 3 4 5 6"), to compare whole paths at once.
QString elements(const QPainterPath& path) {
    QStringList out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const auto xy = [](const QPainterPath::Element& el) {
            return QStringLiteral("%1 %2").arg(el.x).arg(el.y);
        };
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out << "M " + xy(e);
            break;
        case QPainterPath::LineToElement:
            out << "L " + xy(e);
            break;
        case QPainterPath::CurveToElement:
            out << "C " + xy(e) + " " + xy(path.elementAt(i + 1)) + " " + xy(path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return out.join(QStringLiteral(" | "));
}
} // namespace

// The path data of the navigation icons and the drawn shapes as the painter's paths: the same
// geometry the SVG grammar gives, every command form, and text that is not path data refused.
class TestSvgPathData : public QObject {
    Q_OBJECT

private slots:
    void commands_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("lines and close") << "M4 10.5 L12 3.8 L20 10.5 Z"
                                         << "M 4 10.5 | L 12 3.8 | L 20 10.5 | L 4 10.5";
        QTest::newRow("pairs after a move are lines") << "M1 1 2 2 3 3"
                                                      << "M 1 1 | L 2 2 | L 3 3";
        QTest::newRow("relative move and lines") << "m1 1 2 0 0 2 l-1 0"
                                                 << "M 1 1 | L 3 1 | L 3 3 | L 2 3";
        QTest::newRow("horizontal and vertical")
            << "M4 10.5 V20 H14.5 v-5.5 h-5"
            << "M 4 10.5 | L 4 20 | L 14.5 20 | L 14.5 14.5 | L 9.5 14.5";
        QTest::newRow("close returns to the start") << "M1 1 L5 1 Z l0 4"
                                                    << "M 1 1 | L 5 1 | L 1 1 | M 1 1 | L 1 5";
        QTest::newRow("cubic") << "M5 20 C5 16.5 8 14.5 12 14.5"
                               << "M 5 20 | C 5 16.5 8 14.5 12 14.5";
        QTest::newRow("relative cubic") << "M1 1 c1 0 2 1 2 2"
                                        << "M 1 1 | C 2 1 3 2 3 3";
        // S mirrors the previous second control point; after a line it starts at the current point.
        QTest::newRow("smooth cubic") << "M0 0 C0 1 1 2 2 2 S4 1 4 0"
                                      << "M 0 0 | C 0 1 1 2 2 2 | C 3 2 4 1 4 0";
        QTest::newRow("smooth cubic after a line") << "M0 0 L1 0 S2 1 3 0"
                                                   << "M 0 0 | L 1 0 | C 1 0 2 1 3 0";
        // Quadratics become cubics with the control points at two thirds.
        QTest::newRow("quadratic") << "M0 0 Q3 3 6 0"
                                   << "M 0 0 | C 2 2 4 2 6 0";
        QTest::newRow("smooth quadratic") << "M0 0 Q3 3 6 0 T12 0"
                                          << "M 0 0 | C 2 2 4 2 6 0 | C 8 -2 10 -2 12 0";
        QTest::newRow("number forms") << "M-1e1,2.5.5.5 L+.5-1"
                                      << "M -10 2.5 | L 0.5 0.5 | L 0.5 -1";
        QTest::newRow("flat arc is a line") << "M0 0 A0 5 0 0 1 4 0"
                                            << "M 0 0 | L 4 0";
    }
    void commands() {
        QFETCH(QString, data);
        QFETCH(QString, expected);
        const std::optional<QPainterPath> path = parseSvgPathData(data);
        QVERIFY(path);
        QCOMPARE(elements(*path), expected);
    }

    // Arcs end where they say and bulge to the side the flags choose; flags need no separator.
    void arcs_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QRectF>("bounds");
        // Half circles of radius 5 from (0,0) to (10,0); y points down, so clockwise goes over the top.
        QTest::newRow("clockwise, over the top") << "M0 0 A5 5 0 0 1 10 0" << QRectF(0, -5, 10, 5);
        QTest::newRow("counter-clockwise, underneath") << "M0 0 A5 5 0 0 0 10 0" << QRectF(0, 0, 10, 5);
        // A full circle of radius 10 around (12,12) as two halves, the icons' way.
        QTest::newRow("circle in two arcs")
            << "M22 12 A10 10 0 1 1 2 12 A10 10 0 1 1 22 12 Z" << QRectF(2, 2, 20, 20);
        QTest::newRow("flags without separators") << "M0 0 a5 5 0 0110 0" << QRectF(0, -5, 10, 5);
        // Three quarters from the top, clockwise, as the progress circle draws it.
        QTest::newRow("three quarters") << "M 18 2 A 16 16 0 1 1 2 18" << QRectF(2, 2, 32, 32);
    }
    void arcs() {
        QFETCH(QString, data);
        QFETCH(QRectF, bounds);
        const std::optional<QPainterPath> path = parseSvgPathData(data);
        QVERIFY(path);
        const QRectF got = path->boundingRect();
        const auto near = [](qreal a, qreal b) { return qAbs(a - b) < 0.05; };
        QVERIFY2(near(got.left(), bounds.left()) && near(got.top(), bounds.top()) &&
                     near(got.width(), bounds.width()) && near(got.height(), bounds.height()),
                 qPrintable(QStringLiteral("bounds %1,%2 %3x%4")
                                .arg(got.left())
                                .arg(got.top())
                                .arg(got.width())
                                .arg(got.height())));
    }

    void refused_data() {
        QTest::addColumn<QString>("data");
        QTest::newRow("numbers before a command") << "10 10 L 5 5";
        QTest::newRow("unknown command") << "M0 0 X1 1";
        QTest::newRow("missing coordinate") << "M0 0 L1";
        QTest::newRow("numbers after a close") << "M0 0 L1 1 Z 2 2";
        QTest::newRow("bad arc flag") << "M0 0 A5 5 0 2 1 10 0";
        QTest::newRow("not a number") << "M0 0 L1 x";
        QTest::newRow("exponent alone") << "M0 0 Le5 1";
    }
    void refused() {
        QFETCH(QString, data);
        QVERIFY(!parseSvgPathData(data));
    }
};

#include "TestMain.h"
ZORVAN_TEST_APPLESS_MAIN(TestSvgPathData)
#include "tst_svg_path_data.moc"
