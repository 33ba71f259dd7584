#pragma once

#include "AdminClientListModel.h"
#include "shared/bridges/Navigator.h"
#include "shared/bridges/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace zorvan {

class AdminApi;

// The admin clients list: the search text with its delayed load, the rows, the loading flag and the
// error text. Loads may overlap (timer, Enter, clear); only the most recently started one is shown.
class AdminClientsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ adminApiHandle WRITE setAdminApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::Navigator* navigator READ navigator WRITE setNavigator NOTIFY dependenciesChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE _onSearchChanged NOTIFY searchTextChanged)
    Q_PROPERTY(bool showClear READ showClear NOTIFY searchTextChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(ListLook look READ look NOTIFY changed)
    Q_PROPERTY(zorvan::AdminClientListModel* rows READ rows CONSTANT)
public:
    // What the list area shows.
    enum class ListLook { Progress, Error, Empty, List };
    Q_ENUM(ListLook)

    static constexpr std::chrono::milliseconds searchDelay{450};

    explicit AdminClientsScreenState(QObject* parent = nullptr);
    ~AdminClientsScreenState() override;

    ServiceHandle* adminApiHandle() const { return m_adminApiHandle; }
    void setAdminApiHandle(ServiceHandle* handle);
    void setAdminApi(AdminApi* api) { m_api = api; }
    Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);

    QString searchText() const { return m_searchText; }
    bool showClear() const { return !m_searchText.isEmpty(); }
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    ListLook look() const;
    AdminClientListModel* rows() const { return m_rows; }
    bool searchPending() const { return m_searchTimer.isActive(); }

    // Every edit of the field: restarts the 450 ms timer whose expiry loads.
    void _onSearchChanged(const QString& text);
    // Enter: loads at once; a pending timer still fires.
    Q_INVOKABLE void submit() { load(); }
    // The clear button: empties the field and loads at once (not an edit: no timer).
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void load() { _load(); }
    QCoro::Task<> _load();
    // Opens the client of `row` on top and reloads once that page is closed.
    Q_INVOKABLE void openClient(int row) { _openClient(row); }
    QCoro::Task<> _openClient(int row);

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void searchTextChanged();
    void changed();

private:
    QPointer<ServiceHandle> m_adminApiHandle;
    AdminApi* m_api = nullptr;
    QPointer<Navigator> m_navigator;
    AdminClientListModel* m_rows;
    QTimer m_searchTimer;
    QString m_searchText;
    bool m_loading = true;
    QString m_errorText;
    quint64 m_latestLoad = 0;
    bool m_started = false;
};

} // namespace zorvan
