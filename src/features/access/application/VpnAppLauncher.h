#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

namespace zorvan {

class DialogHost;
class MessageHost;
class UrlOpener;

// Hands an import link to the outside VPN app registered for its scheme (Happ, Hiddify) and, when no
// app takes it, offers the app's web connection page in a dialog. The calling screen is passed as a
// guard: once it is gone, nothing more is shown or opened.
class VpnAppLauncher {
public:
    VpnAppLauncher(UrlOpener& opener, DialogHost& dialogs, MessageHost& messages);

    // Completes when the whole exchange (dialog included) has ended. Throws ParseError at once, before
    // anything is shown, when `importUrl` is not a valid URI.
    QCoro::Task<> openInVpnApp(QPointer<QObject> screen, QString appName,
                               std::optional<QString> connectPageUrl, QString importUrl);
    QCoro::Task<> openInHapp(QPointer<QObject> screen, std::optional<QString> connectPageUrl,
                             QString importUrl);

    static QString dialogTitle(const QString& appName);
    static QString dialogText(const QString& appName);

private:
    static QCoro::Task<bool> _open(UrlOpener& opener, QUrl url);

    UrlOpener& m_opener;
    DialogHost& m_dialogs;
    MessageHost& m_messages;
};

} // namespace zorvan
