#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The months of the payments page: each an expandable entry that, once its payments are in, lists them.
class AdminPaymentMonthModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // [title] the month key as received
        SubtitleRole,                 // [subtitle] "3 платеж(ей) · 897 ₽"
        ExpandedRole,                 // [expanded]
        LoadedRole,                   // [loaded] its payments are in (else a progress circle when open)
        PaymentsRole,                 // [payments] list of {title, subtitle}
    };
    Q_ENUM(Role)

    struct Payment {
        QString title;
        QString subtitle;
        bool operator==(const Payment&) const = default;
    };
    struct Month {
        QString key;
        QString subtitle;
        bool expanded = false;
        bool loaded = false;
        QList<Payment> payments;
        bool operator==(const Month&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_months.size()); }
    const QList<Month>& months() const { return m_months; }
    // Same number of months: rows change in place (an open entry keeps its place and focus).
    void setMonths(QList<Month> months);

signals:
    void countChanged();

private:
    QList<Month> m_months;
};

} // namespace zorvan
