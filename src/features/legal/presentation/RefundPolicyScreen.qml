import QtQuick
import Zorvan.Legal

LegalDocumentScreen {
    objectName: "RefundPolicyScreen"
    kind: LegalDocumentState.RefundPolicy
}
