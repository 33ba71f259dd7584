#pragma once

#include "AdminAdminListModel.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The administrators: adding one by e-mail or Telegram ID with a comment, removing those the service
// lets go. Busy from the confirmation of an add or a remove until its reload has finished.
class AdminAdminsScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::AdminAdminListModel* admins READ admins CONSTANT)
public:
    explicit AdminAdminsScreenState(QObject* parent = nullptr);
    ~AdminAdminsScreenState() override;

    AdminAdminListModel* admins() const { return m_admins; }

    QCoro::Task<> _load() override;
    Q_INVOKABLE void addAdmin() { _addAdmin(); }
    QCoro::Task<> _addAdmin();
    // The delete button of `row`; an entry without an id does nothing.
    Q_INVOKABLE void removeAdmin(int row);
    QCoro::Task<> _removeAdmin(AdminEntry admin);

protected:
    // An empty list shows no text: Empty looks like the list.
    bool _hasContent() const override { return m_admins->count() > 0; }

private:
    AdminAdminListModel* m_admins;
};

} // namespace zorvan
