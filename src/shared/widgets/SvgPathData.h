#pragma once

#include <QPainterPath>
#include <QStringView>

#include <optional>

namespace zorvan {

// SVG path data ("M4 10.5 L12 3.8 ... Z") as a QPainterPath: every command of the SVG 1.1 grammar, in
// both absolute and relative forms, with repeated arguments and the number forms "1.5.5", "-1e-2".
// Nullopt when the text is not valid path data; an empty text is an empty path.
std::optional<QPainterPath> parseSvgPathData(QStringView data);

} // namespace zorvan
