#pragma once

#include "AdminTileModel.h"
#include "core/models/AdminStats.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

// The admin dashboard's state: the statistics, the two figure grids and the layout rules of the grids.
// Created and owned by AdminScreen.
class AdminScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::AdminTileModel* clientTiles READ clientTiles CONSTANT)
    Q_PROPERTY(zorvan::AdminTileModel* activityTiles READ activityTiles CONSTANT)
public:
    explicit AdminScreenState(QObject* parent = nullptr);
    ~AdminScreenState() override;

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

    QCoro::Task<> _load() override;
    // Opens an admin page on top of the dashboard.
    Q_INVOKABLE void open(const QString& path);

protected:
    bool _hasContent() const override { return m_stats.has_value(); }

private:
    void _showStats(const AdminStats& stats);

    AdminTileModel* m_clientTiles;
    AdminTileModel* m_activityTiles;
    std::optional<AdminStats> m_stats;
};

} // namespace zorvan
