/*
 * Loads the chosen built-in document into the state and refreshes the section model. The
 * constructor loads the default kind, and setKind reloads and emits documentChanged only when the
 * kind really changes.
 */
#include "LegalDocumentState.h"

#include "BuildConfig.h"

namespace zorvan {

LegalDocumentState::LegalDocumentState(QObject* parent) : PageState(false, parent) {
    _setDocument();
}

void LegalDocumentState::setKind(Kind kind) {
    if (m_kind == kind)
        return;
    m_kind = kind;
    _setDocument();
    emit documentChanged();
}

QString LegalDocumentState::effectiveDateLine() const {
    return QStringLiteral("Дата вступления в силу: ") + m_document.effectiveDate;
}

QString LegalDocumentState::contactLine() {
    return QStringLiteral(
               "По вопросам документов и обработки данных вы можете обратиться в поддержку Zorvan: ") +
           QString::fromUtf8(build::supportChannels);
}

void LegalDocumentState::_setDocument() {
    switch (m_kind) {
    case Kind::PrivacyPolicy:
        m_document = privacyPolicy();
        break;
    case Kind::RefundPolicy:
        m_document = refundPolicy();
        break;
    case Kind::UserAgreement:
        m_document = userAgreement();
        break;
    }
    // The sections are copied into the model after every document swap, so the list never keeps
    // the previous kind's sections.
    m_sections.setSections(m_document.sections);
}

} // namespace zorvan
