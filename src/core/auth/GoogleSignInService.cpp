/*
 * Refuses every Google sign-in with a StateError carrying a ready message.
 */
#include "core/auth/GoogleSignInService.h"

#include "core/api/ApiError.h"

namespace zorvan {

QCoro::Task<std::optional<QString>> GoogleSignInService::obtainIdToken(QString serverClientId) {
    Q_UNUSED(serverClientId);
    throw StateError(QStringLiteral("Вход через Google не настроен"));
    // Never reached, but it makes this a coroutine, so the error arrives when the task is awaited.
    co_return std::nullopt;
}

} // namespace zorvan
