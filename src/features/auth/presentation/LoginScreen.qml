import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Auth

// The sign-in page: a one-time code by e-mail or from the Telegram bot. The route gives it the
// sign-in endpoints and the session controller; after a sign-in the router alone leaves the page.
ZorvanPage {
    id: page

    required property ServiceHandle authApi
    required property SessionController sessionController

    objectName: "loginScreen"
    title: "Вход"

    LoginScreenState {
        id: loginState
        authApi: page.authApi
        sessionController: page.sessionController
        platform: AppPlatform
    }

    ZorvanScrollColumn {
        maxContentWidth: 540
        margin: 24

        Image {
            objectName: "loginLogo"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 150
            Layout.preferredWidth: implicitHeight > 0 ? 150 * implicitWidth / implicitHeight : 150
            // Rendered at build time for about this size (no sourceSize: that would skip the
            // high-density "@2x" file).
            source: Theme.logo
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Zorvan"
        }
        Item {
            implicitHeight: 24
        }

        // The stored sign-in could not be checked: it is kept, and can be checked again.
        ZorvanCard {
            objectName: "restoreNotice"
            visible: loginState.restoreNotice.length > 0
            padding: 16

            ZorvanLabel {
                objectName: "restoreNoticeText"
                Layout.fillWidth: true
                text: loginState.restoreNotice
                horizontalAlignment: Text.AlignHCenter
                lineHeight: 1.4
                Accessible.role: Accessible.AlertMessage
            }
            Item {
                implicitHeight: 12
            }
            ZorvanButton {
                objectName: "restoreRetryButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: false
                text: "Повторить"
                busy: loginState.restoring
                enabled: !loginState.restoring
                onClicked: loginState.retryRestore()
            }
        }
        Item {
            visible: loginState.restoreNotice.length > 0
            implicitHeight: 16
        }

        ZorvanCard {
            objectName: "loginForm"
            padding: 24

            ZorvanLabel {
                Layout.fillWidth: true
                text: "Вход в Zorvan"
                font.pixelSize: 28
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            Item {
                implicitHeight: 12
            }
            ZorvanLabel {
                Layout.fillWidth: true
                text: "Выберите удобный способ входа: через email или с помощью кода из Telegram-бота."
                lineHeight: 1.4
            }
            Item {
                implicitHeight: 24
            }
            ZorvanSegmentedButton {
                objectName: "methodSelector"

                ZorvanSegment {
                    objectName: "methodEmail"
                    first: true
                    text: "Email"
                    iconName: "mail_outline"
                    checked: loginState.method === LoginScreenState.Email
                    onClicked: loginState._switchAuthMethod(LoginScreenState.Email)
                }
                ZorvanSegment {
                    objectName: "methodTelegram"
                    last: true
                    text: "Telegram"
                    iconName: "telegram"
                    checked: loginState.method === LoginScreenState.Telegram
                    onClicked: loginState._switchAuthMethod(LoginScreenState.Telegram)
                }
            }
            Item {
                implicitHeight: 24
            }

            // E-mail code.
            ColumnLayout {
                objectName: "emailSection"
                Layout.fillWidth: true
                visible: loginState.method === LoginScreenState.Email
                spacing: 0

                ZorvanLabel {
                    Layout.fillWidth: true
                    text: "Введите email. Мы отправим одноразовый код для входа."
                    lineHeight: 1.4
                }
                Item {
                    implicitHeight: 16
                }
                ZorvanTextField {
                    objectName: "emailField"
                    label: "Email"
                    hint: loginState.emailHint
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    text: loginState.email
                    onTextChanged: loginState.email = text
                    onAccepted: loginState.requestEmailCode()
                }
                Item {
                    implicitHeight: 16
                }
                ZorvanButton {
                    objectName: "codeButton"
                    text: loginState.codeButtonText
                    busy: loginState.sendingEmailCode
                    enabled: loginState.codeButtonEnabled
                    onClicked: loginState.requestEmailCode()
                }
                Item {
                    visible: loginState.codeSent
                    implicitHeight: 24
                }
                ZorvanTextField {
                    objectName: "emailCodeField"
                    visible: loginState.codeSent
                    label: "Код из письма"
                    hint: "6 цифр"
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 6
                    text: loginState.emailCode
                    onTextChanged: loginState.emailCode = text
                    onAccepted: loginState.verifyEmailCode()
                }
                Item {
                    visible: loginState.codeSent
                    implicitHeight: 12
                }
                ZorvanButton {
                    objectName: "emailLoginButton"
                    visible: loginState.codeSent
                    text: "Войти по email"
                    busy: loginState.checkingEmailCode
                    enabled: !loginState.checkingEmailCode
                    onClicked: loginState.verifyEmailCode()
                }
            }

            // Telegram code: built the first time it is chosen, then kept (with what was typed).
            Loader {
                Layout.fillWidth: true
                visible: loginState.method === LoginScreenState.Telegram
                active: loginState.method === LoginScreenState.Telegram || item !== null
                sourceComponent: Component {
                    ColumnLayout {
                        objectName: "telegramSection"
                        spacing: 0

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: telegramHelp.implicitHeight + 32
                            radius: 12
                            color: "transparent"
                            border.width: 1
                            border.color: Theme.outlineVariant

                            ZorvanLabel {
                                id: telegramHelp
                                x: 16
                                y: 16
                                width: parent.width - 32
                                text: "Откройте Telegram-бота Zorvan, выберите «Войти в приложение» и получите одноразовый код. Затем введите его ниже."
                                lineHeight: 1.4
                            }
                        }
                        Item {
                            implicitHeight: 16
                        }
                        ZorvanOutlinedButton {
                            objectName: "telegramBotButton"
                            text: "Открыть Telegram-бота"
                            iconName: "open_in_new"
                            onClicked: loginState.openTelegramBot()
                        }
                        Item {
                            implicitHeight: 16
                        }
                        ZorvanTextField {
                            objectName: "telegramCodeField"
                            label: "Код из Telegram"
                            hint: "Например: ABCD2345"
                            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                            text: loginState.telegramCode
                            onTextChanged: loginState.telegramCode = text
                            onAccepted: loginState.verifyTelegramCode()
                        }
                        Item {
                            implicitHeight: 12
                        }
                        ZorvanButton {
                            objectName: "telegramLoginButton"
                            text: "Войти по коду из Telegram"
                            busy: loginState.checkingTelegramCode
                            enabled: !loginState.checkingTelegramCode
                            onClicked: loginState.verifyTelegramCode()
                        }
                    }
                }
            }

            // Google: only with a client configuration (never on the desktop).
            Loader {
                Layout.fillWidth: true
                visible: active
                active: loginState.googleAvailable
                sourceComponent: Component {
                    ColumnLayout {
                        objectName: "googleSection"
                        spacing: 0

                        Item {
                            implicitHeight: 24
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12

                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 1
                                color: Theme.outlineVariant
                            }
                            ZorvanLabel {
                                text: "или"
                                color: Theme.onSurfaceVariant
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 1
                                color: Theme.outlineVariant
                            }
                        }
                        Item {
                            implicitHeight: 16
                        }
                        ZorvanOutlinedButton {
                            objectName: "googleButton"
                            text: "Войти через Google"
                            iconName: "login"
                            busy: loginState.googleBusy
                            enabled: !loginState.googleBusy
                            onClicked: loginState.signInWithGoogle()
                        }
                    }
                }
            }

            Item {
                visible: loginState.errorText.length > 0
                implicitHeight: 16
            }
            ZorvanLabel {
                objectName: "errorText"
                Layout.fillWidth: true
                visible: loginState.errorText.length > 0
                text: loginState.errorText
                horizontalAlignment: Text.AlignHCenter
                color: Theme.error
                Accessible.role: Accessible.AlertMessage
            }
        }

        Item {
            visible: loginState.storageWarning.length > 0
            implicitHeight: 16
        }
        ZorvanLabel {
            objectName: "storageWarning"
            Layout.fillWidth: true
            visible: loginState.storageWarning.length > 0
            text: loginState.storageWarning
            horizontalAlignment: Text.AlignHCenter
            color: Theme.onSurfaceVariant
        }

        Item {
            implicitHeight: 16
        }
        ZorvanCard {
            objectName: "legalCard"
            padding: 16

            ZorvanLabel {
                Layout.fillWidth: true
                text: "Продолжая, вы принимаете условия сервиса Zorvan и соглашаетесь с обработкой данных в соответствии с документами ниже."
                horizontalAlignment: Text.AlignHCenter
                lineHeight: 1.4
            }
            Item {
                implicitHeight: 12
            }
            Flow {
                id: legalLinks
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(parent.width, agreement.implicitWidth + privacy.implicitWidth + refund.implicitWidth + 2 * spacing)
                spacing: 8

                ZorvanTextButton {
                    id: agreement
                    objectName: "legalUserAgreement"
                    text: "Пользовательское соглашение"
                    onClicked: page.navigator.pushPath("/legal/user-agreement")
                }
                ZorvanTextButton {
                    id: privacy
                    objectName: "legalPrivacy"
                    text: "Политика конфиденциальности"
                    onClicked: page.navigator.pushPath("/legal/privacy")
                }
                ZorvanTextButton {
                    id: refund
                    objectName: "legalRefund"
                    text: "Политика возвратов"
                    onClicked: page.navigator.pushPath("/legal/refund")
                }
            }
        }
    }
}
