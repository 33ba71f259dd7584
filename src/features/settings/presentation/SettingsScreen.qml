import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Settings

// The connection settings, a summary of the connection and of the account, quick links, support, the
// documents and sign-out. The page keeps no state: it shows the two controllers as they are.
ZorvanPage {
    id: page

    required property SessionController sessionController
    required property ConnectionController connectionController

    objectName: "settingsScreen"
    title: "Настройки"

    SettingsScreenState {
        id: screen
        sessionController: page.sessionController
        connectionController: page.connectionController
        navigator: page.navigator
        platform: AppPlatform
    }

    ZorvanScrollColumn {
        objectName: "settingsContent"
        maxContentWidth: 760
        margin: 24

        ZorvanHeroCard {
            id: hero
            objectName: "heroCard"
            title: "Настройки Zorvan"
            subtitle: "Основные настройки подключения, профиля и поддержки."
            badges: [
                StatusBadge {
                    objectName: "heroReadyBadge"
                    label: screen.heroReadyBadge
                    positive: screen.isActive
                },
                StatusBadge {
                    objectName: "heroSubscriptionBadge"
                    label: screen.heroSubscriptionBadge
                    positive: screen.paidOrActive
                },
                StatusBadge {
                    objectName: "heroModeBadge"
                    label: screen.modeBadge
                    positive: true
                }
            ]
            actions: [
                ZorvanButton {
                    objectName: "heroProfileButton"
                    width: hero.width - 48
                    iconName: "person"
                    text: "Профиль"
                    onClicked: screen.go("/profile")
                },
                ZorvanOutlinedButton {
                    objectName: "heroSubscriptionButton"
                    width: hero.width - 48
                    iconName: "workspace_premium"
                    text: "Подписка"
                    onClicked: screen.go("/subscription")
                }
            ]
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Подключение"
            subtitle: "Настройте, как Zorvan ведёт себя при смене сети и ошибках."
        }
        Item { implicitHeight: 14 }
        ZorvanCard {
            objectName: "switchesCard"
            padding: 18
            spacing: 0

            ZorvanSwitchRow {
                objectName: "smartModeRow"
                title: "Умный режим Zorvan"
                subtitle: "Zorvan сам выбирает подходящий маршрут. При отключении локация выбирается вручную."
                checked: screen.smartMode
                onToggled: value => screen.setSmartMode(value)
            }
            ZorvanDivider {}
            ZorvanSwitchRow {
                objectName: "autoSwitchRow"
                title: "Автопереключение при смене сети"
                subtitle: "Если сеть меняется во время активного подключения, Zorvan сможет мягко переподключиться."
                checked: screen.autoSwitch
                onToggled: value => screen.setAutoSwitch(value)
            }
            ZorvanDivider {}
            ZorvanSwitchRow {
                objectName: "fallbackRow"
                title: "Разрешить резервный маршрут"
                subtitle: "Zorvan сможет попробовать запасной маршрут, если основной недоступен."
                checked: screen.fallback
                onToggled: value => screen.setFallback(value)
            }
            ZorvanDivider {}
            ZorvanSwitchRow {
                objectName: "detailedLogsRow"
                title: "Подробный журнал"
                subtitle: "Сохранять и показывать более подробные события подключения."
                checked: screen.detailedLogs
                onToggled: value => screen.setDetailedLogs(value)
            }
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Текущее состояние"
            subtitle: "Короткая инженерная сводка по тому, что сейчас делает Zorvan."
        }
        Item { implicitHeight: 14 }
        ZorvanCard {
            objectName: "stateCard"
            padding: 18

            Flow {
                Layout.fillWidth: true
                spacing: 10

                StatusBadge {
                    objectName: "stateStatusBadge"
                    label: screen.statusLabel
                    positive: screen.statusPositive
                }
                StatusBadge {
                    objectName: "stateAccessBadge"
                    label: screen.accessBadge
                    positive: screen.accessPositive
                }
                StatusBadge {
                    objectName: "stateSubscriptionBadge"
                    label: screen.accessSubscriptionBadge
                    positive: screen.accessSubscriptionPositive
                }
            }
            Item { implicitHeight: 16 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                ZorvanInfoRow { objectName: "locationRow"; labelWidth: 110; label: "Локация"; value: screen.locationText }
                ZorvanInfoRow { objectName: "routeRow"; labelWidth: 110; label: "Маршрут"; value: screen.routeText }
                ZorvanInfoRow { objectName: "networkRow"; labelWidth: 110; label: "Сеть"; value: screen.networkText }
                ZorvanInfoRow { objectName: "portRow"; labelWidth: 110; label: "Порт"; value: screen.portText }
                ZorvanInfoRow { objectName: "failuresRow"; labelWidth: 110; label: "Сбои"; value: screen.failuresText }
            }
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Аккаунт и доступ"
            subtitle: "Ключевые параметры вашего Zorvan-аккаунта в одном блоке."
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
                    positive: screen.paidOrActive
                }
            }
            Item { implicitHeight: 16 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                ZorvanInfoRow { objectName: "emailRow"; labelWidth: 110; label: "Email"; value: screen.emailText }
                ZorvanInfoRow { objectName: "telegramRow"; labelWidth: 110; label: "Telegram ID"; value: screen.telegramIdText }
                ZorvanInfoRow { objectName: "publicIdRow"; labelWidth: 110; label: "Public ID"; value: screen.publicIdText }
                ZorvanInfoRow { objectName: "loginRow"; labelWidth: 110; label: "ID доступа"; value: screen.loginText }
                ZorvanInfoRow { objectName: "statusRow"; labelWidth: 110; label: "Статус"; value: screen.statusText }
                ZorvanInfoRow { objectName: "paidUntilRow"; labelWidth: 110; label: "Доступ до"; value: screen.paidUntilText }
                ZorvanInfoRow { objectName: "languageRow"; labelWidth: 110; label: "Язык"; value: screen.languageText }
                ZorvanInfoRow { objectName: "createdViaRow"; labelWidth: 110; label: "Создан через"; value: screen.createdViaText }
            }
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Быстрые разделы"
            subtitle: "Переходы к важным экранам приложения без перегруза интерфейса."
        }
        Item { implicitHeight: 14 }
        ZorvanCard {
            objectName: "quickCard"
            padding: 6
            spacing: 0

            ZorvanLinkTile {
                objectName: "profileTile"
                iconName: "person"
                title: "Профиль"
                subtitle: "Личный кабинет, email и управление аккаунтом."
                onClicked: screen.go("/profile")
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "subscriptionTile"
                iconName: "workspace_premium"
                title: "Подписка"
                subtitle: "Статус доступа и продление."
                onClicked: screen.go("/subscription")
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "devicesTile"
                iconName: "devices"
                title: "Устройства"
                subtitle: "Управление подключёнными устройствами и лимитами."
                onClicked: screen.go("/devices")
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "accessTile"
                iconName: "public"
                title: "Подключение"
                subtitle: "Локации, режим, журнал и технические данные."
                onClicked: screen.go("/access")
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "splitTunnelTile"
                iconName: "apps"
                title: "Zorvan для приложений"
                subtitle: "Выберите, какие приложения используют Zorvan."
                onClicked: screen.push("/split-tunnel")
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "logsTile"
                iconName: "notes"
                title: "Журнал подключения"
                subtitle: "Полный экран событий подключения и восстановления канала."
                onClicked: screen.go("/logs")
            }
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Поддержка и прозрачность"
            subtitle: "Zorvan должен быть не только удобным, но и понятным."
        }
        Item { implicitHeight: 14 }
        ZorvanCard {
            objectName: "supportCard"
            padding: 6
            spacing: 0

            ZorvanLinkTile {
                objectName: "supportTile"
                iconName: "support_agent"
                title: "Поддержка"
                subtitle: "Написать в поддержку Zorvan в Telegram."
                onClicked: screen._openSupport()
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "copySummaryTile"
                iconName: "content_copy"
                title: "Скопировать сведения о профиле"
                subtitle: "Удобно для поддержки и диагностики."
                onClicked: screen.copyProfileSummary()
            }
        }

        Item { implicitHeight: 28 }
        ZorvanSectionTitle {
            title: "Документы"
            subtitle: "Юридические материалы должны быть доступны из настроек."
        }
        Item { implicitHeight: 14 }
        ZorvanCard {
            objectName: "documentsCard"
            padding: 6
            spacing: 0

            ZorvanLinkTile {
                objectName: "userAgreementTile"
                iconName: "description"
                title: "Пользовательское соглашение"
                subtitle: "Открыть документ."
                onClicked: screen.push("/legal/user-agreement")
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "privacyTile"
                iconName: "privacy_tip"
                title: "Политика конфиденциальности"
                subtitle: "Открыть документ."
                onClicked: screen.push("/legal/privacy")
            }
            ZorvanDivider {}
            ZorvanLinkTile {
                objectName: "refundTile"
                iconName: "payments"
                title: "Политика возвратов"
                subtitle: "Открыть документ."
                onClicked: screen.push("/legal/refund")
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
