#pragma once

#include "AdminTrafficClientModel.h"
#include "core/models/AdminTrafficHistoryItem.h"
#include "core/models/AdminTrafficOverview.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

// Who is online and how much traffic each client used, from the service's traffic answer, and
// a client's history of online observations in a dialog. Never two loads at a time (the refresh is
// disabled while one runs); the error text and the answer are independent, so a failed reload shows
// its error above the previous answer, and the error stays until a load succeeds.
class AdminTrafficScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(bool hasAnswer READ hasAnswer NOTIFY changed)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
    Q_PROPERTY(QString generatedText READ generatedText NOTIFY changed)
    Q_PROPERTY(QStringList errorLines READ errorLines NOTIFY changed)
    Q_PROPERTY(zorvan::AdminTrafficClientModel* clients READ clients CONSTANT)
public:
    explicit AdminTrafficScreenState(QObject* parent = nullptr);
    ~AdminTrafficScreenState() override;

    bool hasAnswer() const { return m_hasAnswer; }
    QString summaryText() const { return m_summaryText; }
    QString generatedText() const { return m_generatedText; }
    QStringList errorLines() const { return m_errorLines; }
    AdminTrafficClientModel* clients() const { return m_clients; }

    // Bytes in GiB with two decimals and " ГБ".
    static QString _bytes(double bytes);
    // One history item of the dialog: time · онлайн/офлайн, then the IP line.
    static QString _historyLine(const AdminTrafficHistoryItem& item);
    // The dialog text: the items, each followed by an empty line; "История пока пуста" for none.
    static QString _historyText(const QList<AdminTrafficHistoryItem>& history);

    // Takes a traffic answer: the page's lines and, in place, the client cards.
    void _show(AdminTrafficOverview answer);

    bool refreshEnabled() const override { return !loading(); }
    QCoro::Task<> _load() override;
    // The history of the client of card `row` (a card without a numeric id does nothing).
    Q_INVOKABLE void showHistory(int row);
    QCoro::Task<> _history(qint64 clientId);
    // Opens the client of card `row` on top of this page.
    Q_INVOKABLE void openClient(int row);

protected:
    bool _hasContent() const override { return m_hasAnswer; }

private:
    std::optional<qint64> _clientIdAt(int row) const;

    AdminTrafficClientModel* m_clients;
    // What the page shows of the answer; the answer itself is not kept.
    bool m_hasAnswer = false;
    QString m_summaryText;
    QString m_generatedText;
    QStringList m_errorLines;
};

} // namespace zorvan
