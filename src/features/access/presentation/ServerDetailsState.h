#pragma once

#include "core/models/AccessServerInfo.h"
#include "shared/frame/PageState.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The details sheet of one location. What it shows of the location is fixed when the sheet opens
// (whether it is current, its link); only the mode row follows the controller while it is open. It
// loads nothing; the location page acts for it.
class ServerDetailsState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by ServerSelectionScreenState")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(QString availabilityBadge READ availabilityBadge CONSTANT)
    Q_PROPERTY(bool current READ current CONSTANT)
    Q_PROPERTY(bool hasCountryCode READ hasCountryCode CONSTANT)
    Q_PROPERTY(QString countryCode READ countryCode CONSTANT)
    Q_PROPERTY(QString locationText READ locationText CONSTANT)
    Q_PROPERTY(QString domainText READ domainText CONSTANT)
    Q_PROPERTY(QString modeText READ modeText NOTIFY changed)
    Q_PROPERTY(bool hasLink READ hasLink CONSTANT)
    Q_PROPERTY(QString linkText READ linkText CONSTANT)
    Q_PROPERTY(QString selectLabel READ selectLabel CONSTANT)
    Q_PROPERTY(bool selectEnabled READ available CONSTANT)
    Q_PROPERTY(bool technicalExpanded READ technicalExpanded NOTIFY changed)
public:
    ServerDetailsState(AccessServerInfo server, QString title, bool current, bool manualMode,
                       QObject* parent = nullptr);

    const AccessServerInfo& server() const { return m_server; }
    QString title() const { return m_title; }
    bool available() const { return m_server.enabled; }
    QString availabilityBadge() const;
    bool current() const { return m_current; }
    bool hasCountryCode() const;
    QString countryCode() const { return m_server.countryCode.value_or(QString()); }
    QString locationText() const;
    QString domainText() const;
    QString modeText() const;
    bool hasLink() const { return m_hasLink; }
    QString linkText() const { return m_linkText; }
    QString selectLabel() const;
    bool technicalExpanded() const { return m_technicalExpanded; }

    // The controller's present mode, for the mode row.
    void setManualMode(bool manual);
    Q_INVOKABLE void toggleTechnical();

protected:
    bool _hasContent() const override { return true; }

private:
    const AccessServerInfo m_server;
    const QString m_title;
    const bool m_current;
    const bool m_hasLink;
    const QString m_linkText;
    bool m_manualMode;
    bool m_technicalExpanded = false;
};

} // namespace zorvan
