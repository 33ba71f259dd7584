/*
 * Applies the line height to every block of the document, and again after each edit.
 */
#include "TextLineHeight.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zorvan {

void TextLineHeight::setDocument(QQuickTextDocument* document) {
    if (m_document == document)
        return;
    if (m_text)
        disconnect(m_text, nullptr, this, nullptr);
    m_document = document;
    m_text = document ? document->textDocument() : nullptr;
    if (m_text)
        connect(m_text, &QTextDocument::contentsChanged, this, &TextLineHeight::_apply);
    _apply();
    emit changed();
}

void TextLineHeight::setLineHeight(qreal lineHeight) {
    if (qFuzzyCompare(m_lineHeight, lineHeight))
        return;
    m_lineHeight = lineHeight;
    _apply();
    emit changed();
}

void TextLineHeight::_apply() {
    if (!m_text || m_applying)
        return;
    m_applying = true;
    QTextCursor cursor(m_text);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    // Proportional height is a percentage, so 1.5 becomes 150.
    format.setLineHeight(m_lineHeight * 100.0, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    m_applying = false;
}

} // namespace zorvan
