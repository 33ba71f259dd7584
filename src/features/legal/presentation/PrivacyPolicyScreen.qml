import QtQuick
import Zorvan.Legal

LegalDocumentScreen {
    objectName: "PrivacyPolicyScreen"
    kind: LegalDocumentState.PrivacyPolicy
}
