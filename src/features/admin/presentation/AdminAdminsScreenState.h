#pragma once

#include "AdminAdminListModel.h"
#include "AdminPageState.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The administrators: adding one by e-mail or Telegram ID with a comment, removing those the service
// lets go. Busy from the confirmation of an add or a remove until its reload has finished.
class AdminAdminsScreenState : public AdminPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ListLook look READ look NOTIFY changed)
    Q_PROPERTY(zorvan::AdminAdminListModel* admins READ admins CONSTANT)
public:
    enum class ListLook { Progress, Error, List };
    Q_ENUM(ListLook)

    explicit AdminAdminsScreenState(QObject* parent = nullptr);
    ~AdminAdminsScreenState() override;

    ListLook look() const;
    AdminAdminListModel* admins() const { return m_admins; }

    QCoro::Task<> _load() override;
    Q_INVOKABLE void addAdmin() { _addAdmin(); }
    QCoro::Task<> _addAdmin();
    // The delete button of `row`; an entry without an id does nothing.
    Q_INVOKABLE void removeAdmin(int row);
    QCoro::Task<> _removeAdmin(AdminEntry admin);

private:
    AdminAdminListModel* m_admins;
};

} // namespace zorvan
