/*
 * Maps a section's title and body onto named list roles, from one table shared by every instance.
 */
#include "LegalSectionListModel.h"

namespace zorvan {

namespace {

const RecordRole<LegalDocumentSection> sectionRoles[] = {
    {"sectionTitle", recordField<&LegalDocumentSection::title>, true},
    {"body", recordField<&LegalDocumentSection::body>},
};

} // namespace

LegalSectionListModel::LegalSectionListModel(QObject* parent) : RecordListModel(sectionRoles, parent) {}

} // namespace zorvan
