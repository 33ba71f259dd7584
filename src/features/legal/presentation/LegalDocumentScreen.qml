import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Legal

// A legal document: the title again (large, bold), the effective date, one card per section and the
// contact card; centred, at most 920 wide.
ZorvanPage {
    id: page

    property alias kind: documentState.kind

    title: documentState.title

    LegalDocumentState {
        id: documentState
    }

    ZorvanScrollColumn {
        maxContentWidth: 920
        margin: 24
        columnSpacing: 16

        ZorvanLabel {
            objectName: "legalTitle"
            Layout.fillWidth: true
            text: documentState.title
            font.pixelSize: 32
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
        }
        ZorvanLabel {
            objectName: "legalEffectiveDate"
            Layout.fillWidth: true
            Layout.topMargin: -8
            text: documentState.effectiveDateLine
            color: Theme.onSurfaceVariant
        }
        Repeater {
            model: documentState.sections

            LegalSectionCard {
                required property int index
                required property var model
                objectName: "legalSection" + index
                title: model.sectionTitle
                body: model.body
            }
        }
        ZorvanCard {
            objectName: "legalContact"
            padding: 20

            ZorvanLabel {
                Layout.fillWidth: true
                text: documentState.contactLine
                lineHeight: 1.5
            }
        }
    }
}
