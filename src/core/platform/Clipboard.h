/*
 * Text clipboard interface: one method writes text, the other reads it.
 */
#pragma once

#include <QString>

namespace zorvan {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

} // namespace zorvan
