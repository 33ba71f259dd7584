#pragma once

#include "AdminTileModel.h"
#include "core/models/AdminStats.h"
#include "shared/bridges/Navigator.h"
#include "shared/bridges/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

class AdminApi;

// The admin dashboard's state: the statistics with their loading flag and error text, the two figure
// grids and the layout rules of the grids. Created and owned by AdminScreen; whatever finishes after
// the page has gone changes nothing.
class AdminScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ adminApiHandle WRITE setAdminApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::Navigator* navigator READ navigator WRITE setNavigator NOTIFY dependenciesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(StatsLook statsLook READ statsLook NOTIFY changed)
    Q_PROPERTY(zorvan::AdminTileModel* clientTiles READ clientTiles CONSTANT)
    Q_PROPERTY(zorvan::AdminTileModel* activityTiles READ activityTiles CONSTANT)
public:
    // What the statistics area shows.
    enum class StatsLook { Progress, Error, Figures };
    Q_ENUM(StatsLook)

    explicit AdminScreenState(QObject* parent = nullptr);
    ~AdminScreenState() override;

    ServiceHandle* adminApiHandle() const { return m_adminApiHandle; }
    void setAdminApiHandle(ServiceHandle* handle);
    void setAdminApi(AdminApi* api) { m_api = api; }
    Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    StatsLook statsLook() const;
    const std::optional<AdminStats>& stats() const { return m_stats; }
    AdminTileModel* clientTiles() const { return m_clientTiles; }
    AdminTileModel* activityTiles() const { return m_activityTiles; }

    // Roubles: no decimals for a whole amount, else two (rounded), a point, then " ₽".
    static QString _money(double amount);
    // Figure grids: three columns from 420 logical pixels, two below.
    static int _statColumns(qreal width) { return width >= 420 ? 3 : 2; }
    // Section cards: one column below 560 (2.4 times as wide as high), else two (1.9).
    static int _sectionColumns(qreal width) { return width < 560 ? 1 : 2; }
    static qreal _sectionAspectRatio(qreal width) { return width < 560 ? 2.4 : 1.9; }
    Q_INVOKABLE int statColumns(qreal width) const { return _statColumns(width); }
    Q_INVOKABLE int sectionColumns(qreal width) const { return _sectionColumns(width); }
    Q_INVOKABLE qreal sectionAspectRatio(qreal width) const { return _sectionAspectRatio(width); }

    // Loads the statistics (not awaited from QML).
    Q_INVOKABLE void load() { _load(); }
    QCoro::Task<> _load();
    // Opens an admin page on top of the dashboard.
    Q_INVOKABLE void open(const QString& path);

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void changed();

private:
    void _showStats(const AdminStats& stats);

    QPointer<ServiceHandle> m_adminApiHandle;
    AdminApi* m_api = nullptr;
    QPointer<Navigator> m_navigator;
    AdminTileModel* m_clientTiles;
    AdminTileModel* m_activityTiles;
    std::optional<AdminStats> m_stats;
    bool m_loading = true;
    QString m_errorText;
    bool m_started = false;
};

} // namespace zorvan
