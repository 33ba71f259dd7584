/*
 * Forwards to the application's QClipboard. When QGuiApplication::clipboard() gives null, writing
 * does nothing and reading gives empty text.
 */
#include "core/platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zorvan {

void QtClipboard::setText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString QtClipboard::text() const {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        return clipboard->text();
    return {};
}

} // namespace zorvan
