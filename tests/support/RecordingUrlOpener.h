#pragma once

#include "core/platform/UrlOpener.h"

#include <QList>

namespace zorvan::testing {

// Records the links handed to it instead of starting programs; `opens` decides whether an
// application takes them.
class RecordingUrlOpener : public UrlOpener {
public:
    bool opens = true;
    // Every link handed to open(), taken or not.
    QList<QUrl> asked;
    // The links an application took.
    QList<QUrl> opened;

    QCoro::Task<bool> canOpen(QUrl) override { co_return opens; }
    QCoro::Task<bool> open(QUrl url) override {
        asked << url;
        if (opens)
            opened << url;
        co_return opens;
    }
};

} // namespace zorvan::testing
