import QtQuick
import Zorvan.Legal

LegalDocumentScreen {
    objectName: "UserAgreementScreen"
    kind: LegalDocumentState.UserAgreement
}
