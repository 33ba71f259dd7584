/*
 * Derives every text and flag of the profile page from the session controller's profile, read
 * fresh on each call, and runs the e-mail editing flow. Editing starts from the profile's trimmed
 * address. On save the input is checked by a simple pattern and sent through the controller as an
 * optional address, where an unset value means no address. Focus requests reach the page through
 * focusEmailField and releaseEmailField, while most state changes are announced with changed.
 */
#include "ProfileScreenState.h"

#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"
#include "core/utils/ProfileTexts.h"

#include <QRegularExpression>
#include <QTimer>

namespace zorvan {

ProfileScreenState::ProfileScreenState(QObject* parent) : PageState(false, parent) {}

// The input is reset only when _follow returns true; otherwise the text being typed is left alone.
void ProfileScreenState::setSessionController(SessionController* session) {
    // The field starts with the address the profile holds.
    if (_follow(m_session, session, &SessionController::changed))
        setEmailInput(_currentEmail());
}

// Equal text emits nothing, so writing back the current value causes no notification.
void ProfileScreenState::setEmailInput(const QString& text) {
    if (m_emailInput == text)
        return;
    m_emailInput = text;
    emit emailInputChanged();
}

std::optional<ClientProfile> ProfileScreenState::_profile() const {
    return m_session ? m_session->profile() : std::nullopt;
}

bool ProfileScreenState::isActive() const {
    const auto profile = _profile();
    return profile && profile->isActive;
}

bool ProfileScreenState::isPaid() const {
    const auto profile = _profile();
    return profile && profile->isPaid;
}

bool ProfileScreenState::isAdmin() const {
    return m_session && m_session->isAdmin();
}

// Inactive wins over paid: an inactive but paid profile still gets the plain profile title, while
// an active, unpaid one gets the access title.
QString ProfileScreenState::heroTitle() const {
    if (!isActive())
        return QStringLiteral("Профиль Zorvan");
    return isPaid() ? QStringLiteral("Личный кабинет Zorvan") : QStringLiteral("Доступ активен");
}

QString ProfileScreenState::heroSubtitle() const {
    if (!isActive())
        return QStringLiteral(
            "Здесь собраны ваши данные аккаунта, контактные настройки и управление доступом.");
    return isPaid()
               ? QStringLiteral("Управляйте аккаунтом, устройствами и подпиской из одного места.")
               : QStringLiteral("Аккаунт уже активен. Проверьте устройства, подписку и контактные данные.");
}

QString ProfileScreenState::heroActiveBadge() const {
    return isActive() ? QStringLiteral("Аккаунт активен") : QStringLiteral("Нужна активация");
}

QString ProfileScreenState::heroPaidBadge() const {
    return isPaid() ? QStringLiteral("Подписка оплачена") : QStringLiteral("Проверьте подписку");
}

QString ProfileScreenState::accountActiveBadge() const {
    return isActive() ? QStringLiteral("Аккаунт активен") : QStringLiteral("Аккаунт не активен");
}

// Paid is checked first, so a paid but inactive profile reads as paid; only an active, unpaid
// profile gets the free-access badge.
QString ProfileScreenState::accountPaidBadge() const {
    if (isPaid())
        return QStringLiteral("Подписка оплачена");
    return isActive() ? QStringLiteral("Доступ без оплаты") : QStringLiteral("Подписка не активна");
}

QString ProfileScreenState::nameText() const {
    return ProfileTexts::name(_profile());
}
QString ProfileScreenState::telegramIdText() const {
    return ProfileTexts::telegramId(_profile());
}
QString ProfileScreenState::loginText() const {
    return ProfileTexts::login(_profile());
}
QString ProfileScreenState::publicIdText() const {
    return ProfileTexts::publicId(_profile());
}
QString ProfileScreenState::statusText() const {
    return ProfileTexts::status(_profile());
}
QString ProfileScreenState::paidUntilText() const {
    return ProfileTexts::paidUntil(_profile());
}
QString ProfileScreenState::languageText() const {
    return ProfileTexts::language(_profile());
}
QString ProfileScreenState::createdViaText() const {
    return ProfileTexts::createdVia(_profile());
}

// No session, no profile or no address all give an empty string, which hasEmail reads as no
// address; surrounding spaces are dropped.
QString ProfileScreenState::_currentEmail() const {
    const auto profile = _profile();
    return profile && profile->email ? profile->email->trimmed() : QString();
}

bool ProfileScreenState::hasEmail() const {
    return !_currentEmail().isEmpty();
}

QString ProfileScreenState::currentEmailText() const {
    if (hasEmail())
        return QStringLiteral("Сейчас используется: ") + _currentEmail();
    return QStringLiteral("Email пока не привязан. Добавьте его, чтобы использовать альтернативный вход и "
                          "получать уведомления.");
}

QString ProfileScreenState::emailButtonLabel() const {
    return hasEmail() ? QStringLiteral("Изменить email") : QStringLiteral("Привязать email");
}

bool ProfileScreenState::_isValidEmail(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString value = text.trimmed();
    return value.isEmpty() || pattern.match(value).hasMatch();
}

// Any earlier error is dropped and the field restarts from the saved address, discarding whatever
// was typed before.
void ProfileScreenState::_startEditingEmail() {
    m_editing = true;
    m_emailError.clear();
    setEmailInput(_currentEmail());
    emit changed();
    // The field is shown from now on; it takes the focus once the page has laid it out.
    QPointer<ProfileScreenState> self(this);
    // The focus request waits one event-loop turn; the guard and the m_editing check skip it if
    // the object is gone or editing was cancelled meanwhile.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_editing)
            emit self->focusEmailField();
    });
}

// Focus is released first, while the field is still shown; then the state returns to the saved
// address with no error.
void ProfileScreenState::_cancelEditingEmail() {
    emit releaseEmailField();
    m_editing = false;
    m_emailError.clear();
    setEmailInput(_currentEmail());
    emit changed();
}

QCoro::Task<> ProfileScreenState::_saveEmail() {
    // A second save while one is running is ignored.
    if (busy())
        co_return;
    emit releaseEmailField();
    const QString email = m_emailInput.trimmed();
    if (!_isValidEmail(email)) {
        m_emailError = QStringLiteral("Введите корректный email");
        emit changed();
        // Back to the field, which now carries the error: a screen reader reads both.
        emit focusEmailField();
        co_return;
    }
    m_emailError.clear();
    // Everything that fails inside the try, including a missing controller, is kept as an
    // exception and handled only after the action's ticket is checked.
    ActionTicket action = _beginAction();

    std::exception_ptr failure;
    try {
        // The pointer is read once, so the call uses the controller as it was when the save began.
        SessionController* session = m_session;
        if (!session)
            throw StateError(QStringLiteral("Не удалось сохранить email"));
        // A named value: GCC 12 destroys a conditional's temporary twice when it is a coroutine's argument.
        std::optional<QString> address;
        // An empty input leaves the optional unset, which removes the address.
        if (!email.isEmpty())
            address = email;
        co_await session->updateEmail(std::move(address));
    } catch (...) {
        failure = std::current_exception();
    }
    // Once the ticket reports the action is no longer alive, the state is left untouched, success
    // or failure.
    if (!action.alive())
        co_return;
    if (failure) {
        // The failure's detail is shown under the field when there is one, otherwise the generic
        // save error; editing stays open so the text can be corrected.
        m_emailError = detailOrFallback(failure, QStringLiteral("Не удалось сохранить email"));
    } else {
        // On success editing closes and the input is reset from the profile as it stands after the
        // update.
        m_editing = false;
        setEmailInput(_currentEmail());
        _showMessage(QStringLiteral("Email сохранён"));
    }
    emit changed();
    // Focus returns to the field only after changed, so the error text is already in place when it
    // is read.
    if (failure)
        emit focusEmailField();
}

void ProfileScreenState::_showInfoMessage() {
    _showMessage(
        QStringLiteral("Позже здесь можно добавить подтверждение email и дополнительные уведомления."));
}

void ProfileScreenState::logout() {
    if (m_session)
        m_session->logout(); // the router shows the sign-in page once the status changes
}

} // namespace zorvan
