#pragma once

#include "core/platform/Clipboard.h"

namespace zorvan {

// The system clipboard of the running QGuiApplication.
class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

} // namespace zorvan
