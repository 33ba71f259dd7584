#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

class AppLifecycle;
class PlatformServices;

// The notice of a newer version above the window's content. Checks when created and whenever the
// window becomes active again; this edition has no source of update information, so the check
// always finds nothing and only the content is drawn.
class AppUpdateBannerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_MOC_INCLUDE("shared/bridges/PlatformServices.h")
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY platformChanged)
    Q_PROPERTY(bool hasUpdate READ hasUpdate NOTIFY updateChanged)
    Q_PROPERTY(QString updateText READ updateText NOTIFY updateChanged)
public:
    struct AvailableUpdate {
        QString version;
        QUrl downloadUrl;
    };

    explicit AppUpdateBannerState(QObject* parent = nullptr);

    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);

    bool hasUpdate() const { return m_update.has_value(); }
    QString updateText() const;
    int checkCount() const { return m_checks; }

    // Hands the download address to the URL opener; a failure to open is ignored.
    Q_INVOKABLE void download();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void platformChanged();
    void updateChanged();

private:
    void _observe(AppLifecycle* lifecycle);
    void _check();

    QPointer<PlatformServices> m_platform;
    QPointer<AppLifecycle> m_observed;
    QMetaObject::Connection m_resumed;
    std::optional<AvailableUpdate> m_update;
    bool m_complete = false;
    int m_checks = 0;
};

} // namespace zorvan
