#include "AdminPaymentMonthModel.h"

#include <QVariantMap>

namespace zorvan {

int AdminPaymentMonthModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_months.size());
}

QVariant AdminPaymentMonthModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_months.size())
        return {};
    const Month& m = m_months.at(index.row());
    switch (role) {
    case TitleRole:
        return m.key;
    case SubtitleRole:
        return m.subtitle;
    case ExpandedRole:
        return m.expanded;
    case LoadedRole:
        return m.loaded;
    case PaymentsRole: {
        QVariantList list;
        for (const Payment& p : m.payments)
            list.append(
                QVariantMap{{QStringLiteral("title"), p.title}, {QStringLiteral("subtitle"), p.subtitle}});
        return list;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminPaymentMonthModel::roleNames() const {
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {ExpandedRole, "expanded"},
            {LoadedRole, "loaded"},
            {PaymentsRole, "payments"}};
}

void AdminPaymentMonthModel::setMonths(QList<Month> months) {
    if (months == m_months)
        return;
    bool sameKeys = months.size() == m_months.size();
    for (qsizetype i = 0; sameKeys && i < months.size(); ++i)
        sameKeys = months[i].key == m_months[i].key;
    if (sameKeys) {
        for (qsizetype i = 0; i < months.size(); ++i) {
            if (months[i] == m_months[i])
                continue;
            m_months[i] = months[i];
            emit dataChanged(index(int(i)), index(int(i)));
        }
        return;
    }
    const bool countChanges = months.size() != m_months.size();
    beginResetModel();
    m_months = std::move(months);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

} // namespace zorvan
