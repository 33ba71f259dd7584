/*
 * Holds the state of one administered client's page for QML: the optional loaded details, the
 * texts derived from them, and three entry-list models for the client's devices, payments and both
 * combined. Every derived text and flag is recomputed on read from m_details, so QML only needs
 * the `changed` signal to refresh them. The route supplies the API handle and client id, and those
 * properties notify through dependenciesChanged. Each invokable action starts its coroutine
 * without awaiting it, and every action runs through _runClientAction.
 */
#pragma once

#include "AdminClientEntriesModel.h"
#include "AdminEntryListModel.h"
#include "core/models/AdminClientDetails.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

// One administered client: the loaded details with every text the page shows, and the three actions
// (grant days, device limit, switch access off). Actions use the id from the route.
class AdminClientDetailsState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(qint64 clientId READ clientId WRITE setClientId NOTIFY dependenciesChanged)
    Q_PROPERTY(QString title READ title NOTIFY dependenciesChanged)

    Q_PROPERTY(QString accountBadgeLabel READ accountBadgeLabel NOTIFY changed)
    Q_PROPERTY(bool accountBadgePositive READ isActive NOTIFY changed)
    Q_PROPERTY(QString paidBadgeLabel READ paidBadgeLabel NOTIFY changed)
    Q_PROPERTY(bool paidBadgePositive READ isPaid NOTIFY changed)
    Q_PROPERTY(QString nameText READ nameText NOTIFY changed)
    Q_PROPERTY(QString emailText READ emailText NOTIFY changed)
    Q_PROPERTY(QString telegramText READ telegramText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString createdText READ createdText NOTIFY changed)
    Q_PROPERTY(QString planText READ planText NOTIFY changed)
    Q_PROPERTY(QString paidUntilText READ paidUntilText NOTIFY changed)
    Q_PROPERTY(QString daysLeftText READ daysLeftText NOTIFY changed)
    Q_PROPERTY(QString maxDevicesText READ maxDevicesText NOTIFY changed)
    Q_PROPERTY(bool actionsEnabled READ actionsEnabled NOTIFY changed)
    Q_PROPERTY(bool deactivateEnabled READ deactivateEnabled NOTIFY changed)
    Q_PROPERTY(zorvan::AdminEntryListModel* devices READ devices CONSTANT)
    Q_PROPERTY(zorvan::AdminEntryListModel* payments READ payments CONSTANT)
    Q_PROPERTY(zorvan::AdminClientEntriesModel* entries READ entries CONSTANT)
    Q_PROPERTY(bool showNotes READ showNotes NOTIFY changed)
    Q_PROPERTY(QString notesText READ notesText NOTIFY changed)
public:
    explicit AdminClientDetailsState(QObject* parent = nullptr);
    ~AdminClientDetailsState() override;

    qint64 clientId() const { return m_clientId; }
    void setClientId(qint64 id);
    // The title follows m_clientId directly, so id 42 reads "Клиент #42" as soon as the route sets
    // it, even before details load.
    QString title() const { return QStringLiteral("Клиент #") + QString::number(m_clientId); }

    const std::optional<AdminClientDetails>& details() const { return m_details; }

    // Without loaded details both badge flags are false.
    bool isActive() const { return m_details && m_details->client.isActive; }
    bool isPaid() const { return m_details && m_details->client.isPaid; }
    QString accountBadgeLabel() const;
    QString paidBadgeLabel() const;
    QString nameText() const;
    QString emailText() const;
    QString telegramText() const;
    QString statusText() const;
    QString createdText() const;
    QString planText() const;
    QString paidUntilText() const;
    QString daysLeftText() const;
    QString maxDevicesText() const;
    // Only the busy flag gates actions, so they are enabled even when details have not loaded yet.
    bool actionsEnabled() const { return !busy(); }
    // Switching access off needs both an idle page and an active client, so it stays disabled
    // until details show the client as active.
    bool deactivateEnabled() const { return !busy() && isActive(); }
    AdminEntryListModel* devices() const { return m_devices; }
    AdminEntryListModel* payments() const { return m_payments; }
    // The devices, then the payments, as the rows of one list.
    AdminClientEntriesModel* entries() const { return m_entries; }
    // Notes are shown exactly when their text is non-empty, so both follow the same source.
    bool showNotes() const { return !notesText().isEmpty(); }
    QString notesText() const;

    // Static converters that turn one device or one payment record into a row of the entry models.
    static AdminEntryListModel::Entry deviceEntry(const AdminDeviceRow& device);
    static AdminEntryListModel::Entry paymentEntry(const AdminClientPayment& payment);
    // The dialog's text read as a whole decimal number (blanks around and a sign allowed), else none.
    static std::optional<qint64> _readNumber(const QString& text);

    // Replaces the base load, filling m_details and the entry models for m_clientId.
    QCoro::Task<> _load() override;
    Q_INVOKABLE void grantDays() { _grantDays(); }
    Q_INVOKABLE void setMaxDevices() { _setMaxDevices(); }
    Q_INVOKABLE void deactivate() { _deactivate(); }
    QCoro::Task<> _grantDays();
    QCoro::Task<> _setMaxDevices();
    QCoro::Task<> _deactivate();

    // The frame of every action on the client: a failure is one message, a success `done` and a reload.
    QCoro::Task<> _runClientAction(Request request, QString done);
    // Shows a numeric dialog with the given texts and an optional starting value, and yields the
    // number entered as an optional.
    QCoro::Task<std::optional<qint64>> _askNumber(QString title, QString label, QString confirm,
                                                  std::optional<qint64> initial);

protected:
    // The page counts as having content once details have been loaded at least once.
    bool _hasContent() const override { return m_details.has_value(); }

private:
    // Stays 0 until the route sets it, and actions use this id.
    qint64 m_clientId = 0;
    std::optional<AdminClientDetails> m_details;
    // The three models are exposed as CONSTANT properties, so each pointer is meant to stay the
    // same object for the page's life.
    AdminEntryListModel* m_devices;
    AdminEntryListModel* m_payments;
    AdminClientEntriesModel* m_entries;
};

} // namespace zorvan
