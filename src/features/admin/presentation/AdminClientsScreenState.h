#pragma once

#include "AdminClientListModel.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace zorvan {

// The admin clients list: the search text with its delayed load and the rows. Loads may overlap
// (timer, Enter, clear); only the most recently started one is shown.
class AdminClientsScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE _onSearchChanged NOTIFY searchTextChanged)
    Q_PROPERTY(bool showClear READ showClear NOTIFY searchTextChanged)
    Q_PROPERTY(zorvan::AdminClientListModel* rows READ rows CONSTANT)
public:
    static constexpr std::chrono::milliseconds searchDelay{450};

    explicit AdminClientsScreenState(QObject* parent = nullptr);
    ~AdminClientsScreenState() override;

    QString searchText() const { return m_searchText; }
    bool showClear() const { return !m_searchText.isEmpty(); }
    AdminClientListModel* rows() const { return m_rows; }
    bool searchPending() const { return m_searchTimer.isActive(); }

    // Every edit of the field: restarts the 450 ms timer whose expiry loads.
    void _onSearchChanged(const QString& text);
    // Enter: loads at once; a pending timer still fires.
    Q_INVOKABLE void submit() { load(); }
    // The clear button: empties the field and loads at once (not an edit: no timer).
    Q_INVOKABLE void clearSearch();
    QCoro::Task<> _load() override;
    // Opens the client of `row` on top and reloads once that page is closed.
    Q_INVOKABLE void openClient(int row) { _openClient(row); }
    QCoro::Task<> _openClient(int row);

signals:
    void searchTextChanged();

protected:
    bool _hasContent() const override { return m_rows->count() > 0; }

private:
    AdminClientListModel* m_rows;
    QTimer m_searchTimer;
    QString m_searchText;
};

} // namespace zorvan
