#include "LegalSectionListModel.h"

namespace zorvan {

void LegalSectionListModel::setSections(QList<LegalDocumentSection> sections) {
    beginResetModel();
    m_sections = std::move(sections);
    endResetModel();
}

int LegalSectionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_sections.size());
}

QVariant LegalSectionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const LegalDocumentSection& section = m_sections.at(index.row());
    if (role == TitleRole || role == Qt::DisplayRole)
        return section.title;
    if (role == BodyRole)
        return section.body;
    return {};
}

QHash<int, QByteArray> LegalSectionListModel::roleNames() const {
    return {{TitleRole, "sectionTitle"}, {BodyRole, "body"}};
}

} // namespace zorvan
