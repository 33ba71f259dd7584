/*
 * Accepts an edit only when its length stays within the limit.
 */
#include "TextLimit.h"

namespace zorvan {

QString TextLimit::kept(const QString& before, const QString& edited, qsizetype maxLength) {
    return edited.size() <= maxLength ? edited : before;
}

} // namespace zorvan
