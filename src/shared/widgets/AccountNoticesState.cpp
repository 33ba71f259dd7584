/*
 * Runs the account notice check after the first frame and on each lifecycle resume. It asks
 * SupportApi for a notice. When there is one, it shows the device-limit dialog and acknowledges
 * the notice on a button press; when there is none, it shows the support hint once per client,
 * remembered in preferences. Dependencies arrive as QML properties. m_checking allows one check at
 * a time, and `self` plus the client comparison drop results once the object is gone or the
 * signed-in client has changed.
 */
#include "AccountNoticesState.h"

#include "core/api/SupportApi.h"
#include "core/platform/AppLifecycle.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/storage/PreferencesStore.h"

namespace zorvan {

namespace {

// _check compares against these button keys with answer.pressed: "upgrade" and "support" navigate,
// while "later" still acknowledges but goes nowhere.
DialogRequest deviceLimitDialog() {
    return DialogRequest{
        QStringLiteral("Возможно, вам не хватает устройств"),
        QStringLiteral(
            "Мы заметили блокировку IP при использовании VPN. Возможно, одна ссылка используется на "
            "нескольких устройствах. Вы можете увеличить лимит и выдать каждому отдельную ссылку. Если "
            "это не так — напишите в поддержку."),
        {
            DialogButton{QStringLiteral("later"), QStringLiteral("Позже")},
            DialogButton{QStringLiteral("support"), QStringLiteral("Поддержка")},
            DialogButton{QStringLiteral("upgrade"), QStringLiteral("Увеличить лимит")},
        },
        {},
    };
}

} // namespace

AccountNoticesState::AccountNoticesState(QObject* parent) : QObject(parent) {}

// The handle is resolved to a SupportApi through `as`; a null handle clears the api.
void AccountNoticesState::setSupportApiHandle(ServiceHandle* handle) {
    if (m_supportApiHandle == handle)
        return;
    m_supportApiHandle = handle;
    m_supportApi = handle ? handle->as<SupportApi>() : nullptr;
    emit dependenciesChanged();
}

// Sets the api directly and drops any handle, so supportApiHandle reads null afterwards; it emits
// even when nothing changed.
void AccountNoticesState::setSupportApi(SupportApi* api) {
    m_supportApiHandle = nullptr;
    m_supportApi = api;
    emit dependenciesChanged();
}

void AccountNoticesState::setSessionController(SessionController* session) {
    if (m_session == session)
        return;
    m_session = session;
    emit dependenciesChanged();
}

void AccountNoticesState::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    m_navigator = navigator;
    emit dependenciesChanged();
}

void AccountNoticesState::setPlatform(PlatformServices* platform) {
    if (m_platform == platform)
        return;
    // All of this object's connections to the old lifecycle go first, so a single resume never
    // starts the check through both.
    if (m_platform && m_platform->lifecycle())
        disconnect(m_platform->lifecycle(), nullptr, this, nullptr);
    m_platform = platform;
    // Observes the lifecycle for as long as the wrapper lives.
    if (platform && platform->lifecycle())
        connect(platform->lifecycle(), &AppLifecycle::resumed, this, &AccountNoticesState::_resumed);
    emit dependenciesChanged();
}

// With no session or no profile there is no client, and _check then skips the hint branch.
std::optional<qint64> AccountNoticesState::_clientId() const {
    if (!m_session || !m_session->profile())
        return std::nullopt;
    return m_session->profile()->id;
}

void AccountNoticesState::firstFrameShown() {
    if (m_firstFrameHandled)
        return;
    // firstFrameHandled shares checkingChanged as its notify signal, so this emit refreshes it in
    // QML.
    m_firstFrameHandled = true;
    emit checkingChanged();
    _check();
}

void AccountNoticesState::_resumed() {
    _check();
}

QCoro::Task<> AccountNoticesState::_check() {
    // A resume that arrives during a check is dropped, not queued.
    if (m_checking)
        co_return;
    m_checking = true;
    emit checkingChanged();

    // The object can be deleted during any co_await, so members are reached only through `self`
    // after one. current() compares against the client captured here: if the profile id goes from
    // 5 to 7 mid-check, later steps are skipped.
    QPointer<AccountNoticesState> self(this);
    const std::optional<qint64> client = _clientId();
    // Still on screen, for the same client.
    const auto current = [&self, client] { return self && self->_clientId() == client; };
    try {
        SupportApi* api = m_supportApi;
        PlatformServices* platform = m_platform;
        if (api && platform) {
            const std::optional<qint64> notice = co_await api->notice();
            if (current() && notice && platform->dialogs()) {
                const DialogAnswer answer = co_await platform->dialogs()->ask(deviceLimitDialog());
                // Only a pressed button acknowledges; a dismissed dialog comes back at the next check.
                if (current() && answer.button) {
                    // The acknowledgement comes before navigation; if it throws, the catch
                    // swallows it and there is no navigation.
                    co_await api->acknowledge(*notice);
                    if (self && self->m_navigator) {
                        if (answer.pressed(QStringLiteral("upgrade")))
                            self->m_navigator->go(QStringLiteral("/subscription"));
                        else if (answer.pressed(QStringLiteral("support")))
                            self->m_navigator->pushPath(QStringLiteral("/support"));
                    }
                }
            } else if (current() && !notice && client && platform->preferences() && platform->messages()) {
                // This branch runs only when there is no notice, the client is known, and both
                // preferences and messages exist.
                PreferencesStore* preferences = platform->preferences();
                const std::optional<bool> seen = co_await preferences->getBool(hintKey(*client));
                // `seen != true` covers both a missing value (nullopt) and a stored false.
                if (current() && seen != true) {
                    // The button action can run long after this check, so it keeps its own guards
                    // on this object and the navigator.
                    QPointer<Navigator> navigator = m_navigator;
                    platform->messages()->showMessage(QStringLiteral("Есть вопросы? Напишите в поддержку."),
                                                      {QStringLiteral("Написать"), [self, navigator] {
                                                           if (self && navigator)
                                                               navigator->pushPath(
                                                                   QStringLiteral("/support"));
                                                       }});
                    // The flag is written after the message is shown, so if the write fails the
                    // hint comes back at the next check.
                    co_await preferences->setBool(hintKey(*client), true);
                }
            }
        }
    } catch (...) {
        // Silent: the next activation of the window checks again.
    }
    // A failed check also reaches here; after deletion the flag is not touched.
    if (!self)
        co_return;
    m_checking = false;
    emit checkingChanged();
}

} // namespace zorvan
