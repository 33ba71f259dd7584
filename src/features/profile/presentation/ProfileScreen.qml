import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Profile

// The signed-in client's account: hero, account card, e-mail card, action grid, benefits, links and
// sign-out. Every text and rule comes from ProfileScreenState.
ZorvanPage {
    id: page

    required property SessionController sessionController

    objectName: "profileScreen"
    title: "Профиль"

    actions: [
        ZorvanIconButton {
            objectName: "subscriptionAction"
            iconName: "workspace_premium"
            tooltip: "Подписка"
            // Named after what it does: the hero's button beside it reads "Подписка" too.
            Accessible.name: "Открыть подписку"
            iconColor: Theme.onSurface
            onClicked: screen.openSubscription()
        }
    ]

    ProfileScreenState {
        id: screen
        sessionController: page.sessionController
        navigator: page.navigator
        platform: AppPlatform
        onFocusEmailField: emailField.forceActiveFocus()
        onReleaseEmailField: emailField.focus = false
    }

    ZorvanScrollColumn {
        objectName: "profileContent"
        maxContentWidth: 760
        margin: 24

        ZorvanHeroCard {
            id: hero
            objectName: "heroCard"
            title: screen.heroTitle
            subtitle: screen.heroSubtitle
            badges: [
                StatusBadge {
                    objectName: "heroActiveBadge"
                    label: screen.heroActiveBadge
                    positive: screen.isActive
                },
                StatusBadge {
                    objectName: "heroPaidBadge"
                    label: screen.heroPaidBadge
                    positive: screen.heroPaidBadgePositive
                }
            ]
            actions: [
                ZorvanButton {
                    objectName: "heroSubscriptionButton"
                    width: hero.width - 48
                    iconName: "workspace_premium"
                    text: "Подписка"
                    onClicked: screen.openSubscription()
                },
                ZorvanOutlinedButton {
                    objectName: "heroDevicesButton"
                    width: hero.width - 48
                    iconName: "devices"
                    text: "Устройства"
                    onClicked: screen.openDevices()
                }
            ]
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Аккаунт"
            subtitle: "Основная информация о вашем профиле Zorvan и текущем статусе доступа."
        }
        Item { implicitHeight: 14 }
        ZorvanCard {
            objectName: "accountCard"
            padding: 18

            Flow {
                Layout.fillWidth: true
                spacing: 10

                StatusBadge {
                    objectName: "accountActiveBadge"
                    label: screen.accountActiveBadge
                    positive: screen.isActive
                }
                StatusBadge {
                    objectName: "accountPaidBadge"
                    label: screen.accountPaidBadge
                    positive: screen.accountPaidBadgePositive
                }
            }
            Item { implicitHeight: 16 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                ZorvanInfoRow { objectName: "nameRow"; labelWidth: 110; label: "Имя"; value: screen.nameText }
                ZorvanInfoRow { objectName: "telegramRow"; labelWidth: 110; label: "Telegram ID"; value: screen.telegramIdText }
                ZorvanInfoRow { objectName: "loginRow"; labelWidth: 110; label: "ID доступа"; value: screen.loginText }
                ZorvanInfoRow { objectName: "publicIdRow"; labelWidth: 110; label: "Public ID"; value: screen.publicIdText }
                ZorvanInfoRow { objectName: "statusRow"; labelWidth: 110; label: "Статус"; value: screen.statusText }
                ZorvanInfoRow { objectName: "paidUntilRow"; labelWidth: 110; label: "Доступ до"; value: screen.paidUntilText }
                ZorvanInfoRow { objectName: "languageRow"; labelWidth: 110; label: "Язык"; value: screen.languageText }
                ZorvanInfoRow { objectName: "createdViaRow"; labelWidth: 110; label: "Создан через"; value: screen.createdViaText }
            }
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Контактные данные"
            subtitle: "Email используется для входа в приложение, восстановления доступа и уведомлений."
        }
        Item { implicitHeight: 14 }
        ZorvanCard {
            objectName: "emailCard"
            padding: 18
            spacing: 12

            ZorvanLabel {
                Layout.fillWidth: true
                text: "Email"
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            ZorvanLabel {
                objectName: "currentEmailText"
                Layout.fillWidth: true
                visible: !screen.editing
                text: screen.currentEmailText
                lineHeight: 1.45
            }
            ZorvanOutlinedButton {
                objectName: "editEmailButton"
                visible: !screen.editing
                iconName: "alternate_email"
                text: screen.emailButtonLabel
                onClicked: screen._startEditingEmail()
            }
            ZorvanTextButton {
                objectName: "emailInfoButton"
                visible: !screen.editing
                text: "Подробнее"
                onClicked: screen._showInfoMessage()
            }

            ZorvanLabel {
                Layout.fillWidth: true
                visible: screen.editing
                text: "Введите новый email и сохраните изменения."
                lineHeight: 1.45
            }
            ZorvanTextField {
                id: emailField
                objectName: "emailField"
                visible: screen.editing
                label: "Email"
                hint: screen.emailHint
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                text: screen.emailInput
                errorText: screen.emailError
                onTextChanged: screen.emailInput = text
                onAccepted: screen.saveEmail()
            }
            ZorvanLabel {
                objectName: "emailError"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                visible: screen.editing && screen.emailError.length > 0
                text: screen.emailError
                color: Theme.error
                font.pixelSize: 12
            }
            ZorvanButton {
                objectName: "saveEmailButton"
                visible: screen.editing
                text: "Сохранить"
                busy: screen.busy
                enabled: !screen.busy
                onClicked: screen.saveEmail()
            }
            ZorvanTextButton {
                objectName: "cancelEmailButton"
                visible: screen.editing
                text: "Отмена"
                enabled: !screen.busy
                onClicked: screen._cancelEditingEmail()
            }
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Управление доступом"
            subtitle: "Быстрые действия по подписке, устройствам и состоянию аккаунта."
        }
        Item { implicitHeight: 14 }
        GridLayout {
            id: grid
            objectName: "actionGrid"

            readonly property int cardColumns: screen.gridColumns(width)
            readonly property real cardWidth: (width - columnSpacing * (cardColumns - 1)) / cardColumns
            readonly property real cardHeight: cardWidth / screen.cardAspectRatio(width)

            Layout.fillWidth: true
            columns: cardColumns
            columnSpacing: 12
            rowSpacing: 12

            ZorvanActionCard {
                objectName: "adminCard"
                visible: screen.showAdminCard
                Layout.preferredWidth: grid.cardWidth
                Layout.preferredHeight: grid.cardHeight
                iconName: "admin_panel_settings"
                title: "Админ-панель"
                description: "Клиенты, тикеты, рассылки и статистика сервиса."
                onClicked: screen.openAdmin()
            }
            ZorvanActionCard {
                objectName: "subscriptionCard"
                Layout.preferredWidth: grid.cardWidth
                Layout.preferredHeight: grid.cardHeight
                iconName: "workspace_premium"
                title: "Подписка"
                description: "Посмотреть срок действия и перейти к продлению доступа."
                onClicked: screen.openSubscription()
            }
            ZorvanActionCard {
                objectName: "devicesCard"
                Layout.preferredWidth: grid.cardWidth
                Layout.preferredHeight: grid.cardHeight
                iconName: "devices"
                title: "Устройства"
                description: "Управление подключёнными устройствами и лимитами."
                onClicked: screen.openDevices()
            }
            ZorvanActionCard {
                objectName: "accessCard"
                Layout.preferredWidth: grid.cardWidth
                Layout.preferredHeight: grid.cardHeight
                iconName: "vpn_key"
                title: "Доступ"
                description: "Открыть экран подключения и посмотреть локации."
                onClicked: screen.openAccess()
            }
            ZorvanActionCard {
                objectName: "logoutCard"
                Layout.preferredWidth: grid.cardWidth
                Layout.preferredHeight: grid.cardHeight
                iconName: "logout"
                title: "Выйти"
                description: "Завершить сессию на этом устройстве."
                onClicked: screen.logout()
            }
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Бонусы Zorvan"
            subtitle: "Рефералы, бонусные дни и промокоды можно развивать как отдельную часть продукта."
        }
        Item { implicitHeight: 14 }
        ZorvanCard {
            objectName: "benefitsCard"
            padding: 18
            spacing: 8

            ZorvanLabel {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                text: "Преимущества аккаунта"
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            Repeater {
                model: [
                    "Реферальная программа уже поддерживается в экосистеме Zorvan и может быть вынесена в приложение отдельным экраном.",
                    "Бонусные дни, промокоды и персональные предложения логично показывать здесь, не смешивая их с настройками подключения.",
                    "Этот раздел можно развивать как “преимущества аккаунта”, а не как копию чужого приложения."
                ]
                delegate: RowLayout {
                    id: bullet
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: 0

                    ZorvanLabel {
                        Layout.alignment: Qt.AlignTop
                        text: "• "
                        lineHeight: 1.4
                    }
                    ZorvanLabel {
                        Layout.fillWidth: true
                        text: bullet.modelData
                        lineHeight: 1.4
                    }
                }
            }
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Поддержка и документы"
            subtitle: "Важные ссылки и базовые действия, которые не должны теряться в интерфейсе."
        }
        Item { implicitHeight: 14 }
        ZorvanCard {
            objectName: "linksCard"
            padding: 6
            spacing: 0

            ZorvanLinkTile {
                objectName: "supportTile"
                iconName: "support_agent"
                title: "Поддержка"
                subtitle: "Связь с поддержкой Zorvan и помощь по подключению."
                onClicked: screen._openSupport()
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "userAgreementTile"
                iconName: "description"
                title: "Пользовательское соглашение"
                subtitle: "Открыть юридический документ."
                onClicked: screen.openLegal("/legal/user-agreement")
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "privacyTile"
                iconName: "privacy_tip"
                title: "Политика конфиденциальности"
                subtitle: "Посмотреть политику обработки данных."
                onClicked: screen.openLegal("/legal/privacy")
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "refundTile"
                iconName: "payments"
                title: "Политика возвратов"
                subtitle: "Правила возврата и условий оплаты."
                onClicked: screen.openLegal("/legal/refund")
            }
        }

        Item { implicitHeight: 20 }
        ZorvanTextButton {
            objectName: "logoutButton"
            Layout.alignment: Qt.AlignHCenter
            iconName: "logout"
            text: "Выйти из аккаунта"
            onClicked: screen.logout()
        }
        Item { implicitHeight: 12 }
    }
}
