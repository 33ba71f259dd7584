/*
 * Tries an import link in an outside VPN app through the URL opener and, when no app takes it,
 * falls back to a short message or to a dialog that offers the app's connection page. openInVpnApp
 * first copies the three service references to locals, parses the link and awaits _open. After
 * that first wait, each step checks the screen guard before it shows or opens anything. openInHapp
 * only fixes the app name.
 */
#include "features/access/application/VpnAppLauncher.h"

#include "core/api/ApiError.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/platform/UrlOpener.h"

#include <QUrl>

namespace zorvan {

namespace {

const QString kOpenPage = QStringLiteral("open-page");
const QString kCancel = QStringLiteral("cancel");

} // namespace

VpnAppLauncher::VpnAppLauncher(UrlOpener& opener, DialogHost& dialogs, MessageHost& messages)
    : m_opener(opener), m_dialogs(dialogs), m_messages(messages) {}

QString VpnAppLauncher::dialogTitle(const QString& appName) {
    return QStringLiteral("Не удалось открыть ") + appName;
}

QString VpnAppLauncher::dialogText(const QString& appName) {
    return QStringLiteral("Возможно, ") + appName +
           QStringLiteral(" не установлен. Страница подключения предложит загрузку для вашего устройства и "
                          "альтернативные приложения.");
}

QCoro::Task<bool> VpnAppLauncher::_open(UrlOpener& opener, QUrl url) {
    // An opener that fails counts as a link nobody took.
    try {
        co_return co_await opener.open(std::move(url));
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> VpnAppLauncher::openInVpnApp(QPointer<QObject> screen, QString appName,
                                           std::optional<QString> connectPageUrl, QString importUrl) {
    // The launcher may be owned by the screen; after a wait only these copies are used.
    UrlOpener& opener = m_opener;
    DialogHost& dialogs = m_dialogs;
    MessageHost& messages = m_messages;

    // The empty text is an empty reference (it opens nothing); a text QUrl rejects is no URI at all.
    QUrl importUri;
    // An empty text leaves importUri as a default QUrl, which is still handed to the opener below.
    // Only a non-empty text can throw.
    if (!importUrl.isEmpty()) {
        importUri = QUrl(importUrl, QUrl::TolerantMode);
        if (!importUri.isValid())
            throw ParseError(QStringLiteral("Ссылка для ") + appName + QStringLiteral(" не является URI"));
    }

    // A taken link ends the exchange with nothing shown. The screen guard is checked only after
    // this first wait, so a link is tried even when the screen is already gone.
    if (co_await _open(opener, importUri))
        co_return;
    if (!screen)
        co_return;

    // Trimming makes a page of only spaces count as none, which gets the title as a short message
    // instead of the dialog.
    const QString page = connectPageUrl.value_or(QString()).trimmed();
    if (page.isEmpty()) {
        messages.showMessage(dialogTitle(appName));
        co_return;
    }

    DialogRequest request;
    request.title = dialogTitle(appName);
    request.text = dialogText(appName);
    request.buttons = {{kCancel, QStringLiteral("Отмена"), DialogButton::Role::Normal},
                       {kOpenPage, QStringLiteral("Открыть страницу"), DialogButton::Role::Normal}};
    // Any answer in which kOpenPage was not pressed ends here. So does a screen that closed while
    // the dialog was up.
    const DialogAnswer answer = co_await dialogs.ask(std::move(request));
    if (!answer.pressed(kOpenPage) || !screen)
        co_return;

    // The page is parsed tolerantly and not checked for validity. A refusal or failure is reported
    // only while the screen still exists.
    const bool opened = co_await _open(opener, QUrl(page, QUrl::TolerantMode));
    if (!opened && screen)
        messages.showMessage(QStringLiteral("Не удалось открыть страницу подключения"));
}

QCoro::Task<> VpnAppLauncher::openInHapp(QPointer<QObject> screen, std::optional<QString> connectPageUrl,
                                         QString importUrl) {
    co_await openInVpnApp(std::move(screen), QStringLiteral("Happ"), std::move(connectPageUrl),
                          std::move(importUrl));
}

} // namespace zorvan
