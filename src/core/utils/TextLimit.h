#pragma once

#include <QString>

namespace zorvan {

// A text input that takes at most so many characters (UTF-16 code units, as the counters under the
// fields count them). An edit that would pass the limit is refused whole: cutting the end instead
// would drop the end of a message when the user types or pastes in the middle of a full field, and
// could split a character made of two code units.
class TextLimit {
public:
    // The text the field keeps after an edit from `before` to `edited`.
    static QString kept(const QString& before, const QString& edited, qsizetype maxLength);
};

} // namespace zorvan
