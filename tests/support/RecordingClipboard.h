#pragma once

#include "core/platform/Clipboard.h"

namespace zorvan::testing {

// Keeps the text in memory and counts the writes.
class RecordingClipboard : public Clipboard {
public:
    void setText(const QString& value) override {
        m_text = value;
        ++m_writes;
    }
    QString text() const override { return m_text; }
    int writes() const { return m_writes; }

private:
    QString m_text;
    int m_writes = 0;
};

} // namespace zorvan::testing
