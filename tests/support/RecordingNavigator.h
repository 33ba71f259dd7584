#pragma once

#include "shared/bridges/Navigator.h"

#include <QStringList>

namespace zorvan::testing {

// Records the moves a page asks for ("go /x", "push /x", "pop", "page <url>") instead of making them;
// only `go` changes the current path.
class RecordingNavigator : public Navigator {
    Q_OBJECT
public:
    explicit RecordingNavigator(QString path = {}) : m_path(std::move(path)) {}

    QString currentPath() const override { return m_path; }
    bool canPop() const override { return false; }
    void go(const QString& location) override {
        moves.append(QStringLiteral("go ") + location);
        m_path = location;
        emit locationChanged();
    }
    void pushPath(const QString& location) override { moves.append(QStringLiteral("push ") + location); }
    void pop() override { moves.append(QStringLiteral("pop")); }
    void pushPage(const QUrl& page, const QVariantMap& properties) override {
        moves.append(QStringLiteral("page ") + page.toString());
        pushedProperties = properties;
    }

    // The paths gone to, and the paths pushed, in order.
    QStringList gone() const { return pathsOf(QStringLiteral("go ")); }
    QStringList pushed() const { return pathsOf(QStringLiteral("push ")); }

    QStringList moves;
    QVariantMap pushedProperties;

private:
    QStringList pathsOf(const QString& prefix) const {
        QStringList paths;
        for (const QString& move : moves)
            if (move.startsWith(prefix))
                paths.append(move.mid(prefix.size()));
        return paths;
    }

    QString m_path;
};

} // namespace zorvan::testing
