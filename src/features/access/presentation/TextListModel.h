#pragma once

#include "shared/frame/RecordListModel.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// A list of texts for a Repeater (the newest log lines, the additional manual links).
class TextListModel : public RecordListModel<QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
public:
    enum Role {
        TextRole = Qt::UserRole + 1, // [text] the text of the row
    };
    Q_ENUM(Role)

    explicit TextListModel(QObject* parent = nullptr);

    const QStringList& texts() const { return rows(); }
    // Replaces the rows; a list equal to the present one changes nothing.
    void setTexts(const QStringList& texts) { setRows(texts); }
};

} // namespace zorvan
