#pragma once

#include "SessionCardModel.h"
#include "core/models/DeviceInfo.h"
#include "core/session/SessionController.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

namespace zorvan {

class DevicesApi;

// The login sessions page's state: the sessions of the last load (current first, revoked last), the
// active count, the current session and the one session whose revocation runs. Created and owned by
// LoginSessionsScreen. While a load runs, or after it failed, the body shows only that.
class DevicesScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* devicesApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController WRITE setSessionController
                   NOTIFY dependenciesChanged)
    Q_PROPERTY(QString activeText READ activeText NOTIFY changed)
    Q_PROPERTY(QString currentDeviceText READ currentDeviceText NOTIFY changed)
    Q_PROPERTY(zorvan::SessionCardModel* sessions READ sessions CONSTANT)
public:
    explicit DevicesScreenState(QObject* parent = nullptr);
    ~DevicesScreenState() override;

    SessionController* sessionController() const { return m_session; }
    void setSessionController(SessionController* session);
    QString activeText() const;
    QString currentDeviceText() const;
    SessionCardModel* sessions() { return &m_cards; }
    std::optional<qint64> revokingId() const { return m_revokingId; }

    // The rules of the page.
    static QList<DeviceInfo> _sorted(QList<DeviceInfo> sessions, std::optional<qint64> currentId);
    static QString _currentDeviceName(const QList<DeviceInfo>& sorted, std::optional<qint64> currentId);
    static QString _shortDeviceUid(const std::optional<QString>& deviceUid);

    // The page's actions; QML starts them, tests await the underscored forms.
    // By the card's row: a 64-bit id would lose digits as a QML number.
    Q_INVOKABLE void revokeDevice(int row);
    QCoro::Task<> _load() override;
    // Revocations of different sessions may overlap: the mark moves to the latest.
    QCoro::Task<> _revokeDevice(qint64 sessionId);

protected:
    bool _hasContent() const override { return !loading() && !hasError(); }

private:
    void _redraw();

    QPointer<SessionController> m_session;
    SessionCardModel m_cards;
    QList<DeviceInfo> m_sessions; // sorted
    qint64 m_activeCount = 0;
    std::optional<qint64> m_currentId;
    std::optional<qint64> m_revokingId;
};

} // namespace zorvan
