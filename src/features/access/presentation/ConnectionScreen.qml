import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Access

// The page of "/access": connect and disconnect, the connection state, the mode, the automatic
// behaviours, the newest log lines and the technical links.
ZorvanPage {
    id: page
    objectName: "connectionScreen"
    title: "Подключение"
    refreshable: true
    onRefreshRequested: screen.refresh()

    property ConnectionController connectionController

    ConnectionScreenState {
        id: screen
        objectName: "connectionScreenState"
        controller: page.connectionController
        platform: AppPlatform
        navigator: page.navigator
    }

    ProgressCircle {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: screen.look === PageState.Loading
    }

    ColumnLayout {
        objectName: "loadFailed"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: screen.look === PageState.Failed
        spacing: 16

        ZorvanLabel {
            objectName: "loadErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: screen.loadErrorText
        }
        ZorvanButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: false
            text: "Повторить"
            onClicked: screen.load()
        }
    }

    ZorvanScrollColumn {
        objectName: "mainContent"
        // Without access yet (Empty) the main content shows its empty forms.
        visible: screen.look === PageState.Content || screen.look === PageState.Empty
        maxContentWidth: 760

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16

            ZorvanHeroCard {
                objectName: "hero"
                title: "Управление подключением"
                subtitle: "Подключайтесь, выбирайте локацию и следите за состоянием Zorvan."
                badges: [
                    StatusBadge {
                        objectName: "heroStatusBadge"
                        label: screen.statusLabel
                        positive: screen.statusPositive
                    },
                    StatusBadge {
                        objectName: "heroAccessBadge"
                        label: screen.accessBadge
                        positive: screen.accessBadgePositive
                    },
                    StatusBadge {
                        objectName: "heroSubscriptionBadge"
                        label: screen.subscriptionBadge
                        positive: screen.subscriptionBadgePositive
                    }
                ]
                actions: [
                    ZorvanButton {
                        objectName: "mainButton"
                        text: screen.mainButtonLabel
                        iconName: screen.mainButtonIcon
                        enabled: screen.mainButtonEnabled
                        onClicked: screen.pressMainButton()
                    },
                    ZorvanOutlinedButton {
                        objectName: "reconnectButton"
                        text: "Переподключить"
                        iconName: "sync"
                        enabled: screen.reconnectEnabled
                        onClicked: screen.reconnect()
                    },
                    ZorvanOutlinedButton {
                        objectName: "locationsButton"
                        text: "Локации"
                        iconName: "public"
                        enabled: screen.locationsEnabled
                        onClicked: screen.openLocations()
                    }
                ]
            }

            ZorvanSectionTitle {
                Layout.topMargin: 8
                title: "Состояние"
                subtitle: "Текущий статус, локация и основные действия."
            }

            ZorvanCard {
                objectName: "stateCard"
                padding: 20
                spacing: 14

                Flow {
                    Layout.fillWidth: true
                    spacing: 10

                    StatusBadge {
                        objectName: "stateStatusBadge"
                        label: screen.statusLabel
                        positive: screen.statusPositive
                    }
                    StatusBadge {
                        objectName: "stateModeBadge"
                        label: screen.modeBadge
                        positive: true
                    }
                    StatusBadge {
                        objectName: "stateSubscriptionBadge"
                        label: screen.subscriptionBadge
                        positive: screen.subscriptionBadgePositive
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    ZorvanInfoRow {
                        objectName: "rowLocation"
                        label: "Локация"
                        value: screen.locationText
                        labelWidth: 96
                    }
                    ZorvanInfoRow {
                        objectName: "rowRoute"
                        label: "Маршрут"
                        value: screen.routeText
                        labelWidth: 96
                    }
                    ZorvanInfoRow {
                        objectName: "rowNetwork"
                        label: "Сеть"
                        value: screen.networkText
                        labelWidth: 96
                    }
                    ZorvanInfoRow {
                        objectName: "rowExpires"
                        label: "Доступ до"
                        value: screen.expiresText
                        labelWidth: 96
                    }
                    ZorvanInfoRow {
                        objectName: "rowType"
                        label: "Тип"
                        value: screen.typeText
                        labelWidth: 96
                    }
                    ZorvanInfoRow {
                        objectName: "rowPlatforms"
                        label: "Платформы"
                        value: screen.platformsText
                        labelWidth: 96
                    }
                    ZorvanInfoRow {
                        objectName: "rowFailures"
                        label: "Сбои"
                        value: screen.failuresText
                        labelWidth: 96
                    }
                }
                ZorvanLabel {
                    objectName: "stateError"
                    Layout.fillWidth: true
                    visible: screen.hasError
                    text: screen.errorText
                    color: Theme.error
                    font.weight: Font.DemiBold
                }
            }

            ZorvanSectionTitle {
                Layout.topMargin: 8
                title: "Режим и локации"
                subtitle: "Zorvan должен быть понятным: можно доверить маршрут приложению или выбрать локацию вручную."
            }

            ZorvanCard {
                objectName: "modeCard"
                padding: 20
                spacing: 14

                ZorvanLabel {
                    Layout.fillWidth: true
                    text: "Режим подключения"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8

                    ChoiceChip {
                        objectName: "smartChip"
                        text: "Умный режим"
                        selected: !screen.manualMode
                        onClicked: screen.setSmartMode()
                    }
                    ChoiceChip {
                        objectName: "manualChip"
                        text: "Ручной режим"
                        selected: screen.manualMode
                        onClicked: screen.setManualMode()
                    }
                }
                ZorvanLabel {
                    objectName: "modeDescription"
                    Layout.fillWidth: true
                    text: screen.modeDescription
                    color: Theme.onSurfaceVariant
                    lineHeight: 1.3
                }
                ZorvanOutlinedButton {
                    objectName: "openLocationsButton"
                    text: "Открыть локации"
                    iconName: "public"
                    enabled: screen.locationsEnabled
                    onClicked: screen.openLocations()
                }
            }

            ZorvanSectionTitle {
                Layout.topMargin: 8
                title: "Автоповедение"
                subtitle: "Часть поведения уже управляется живым ConnectionController и сохраняется между запусками."
            }

            ZorvanCard {
                objectName: "switchesCard"
                padding: 20
                spacing: 0

                ZorvanSwitchRow {
                    objectName: "autoSwitchRow"
                    title: "Автопереключение при смене сети"
                    subtitle: "Если сеть меняется во время активного подключения, Zorvan сможет мягко переподключиться."
                    checked: screen.autoSwitch
                    onToggled: value => screen.setAutoSwitch(value)
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.outlineVariant
                }
                ZorvanSwitchRow {
                    objectName: "fallbackRow"
                    title: "Разрешить резервный маршрут"
                    subtitle: "Если основной канал деградирует, Zorvan сможет уйти в failover."
                    checked: screen.fallback
                    onToggled: value => screen.setFallback(value)
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.outlineVariant
                }
                ZorvanSwitchRow {
                    objectName: "detailedLogsRow"
                    title: "Подробный журнал"
                    subtitle: "Сохранять и показывать более подробные события подключения."
                    checked: screen.detailedLogs
                    onToggled: value => screen.setDetailedLogs(value)
                }
            }

            ZorvanSectionTitle {
                Layout.topMargin: 8
                title: "Последние события"
                subtitle: "Полный журнал вынесен в отдельный экран, а здесь только краткая сводка."
            }

            ZorvanCard {
                objectName: "logCard"
                padding: 20
                spacing: 8

                Repeater {
                    model: screen.recentLog

                    // The role is read through `model`: a property of its own named `text` would hide the
                    // label's text instead of setting it.
                    ZorvanLabel {
                        objectName: "logLine"
                        required property var model
                        text: model.text
                        Layout.fillWidth: true
                    }
                }
                ZorvanLabel {
                    objectName: "logEmpty"
                    Layout.fillWidth: true
                    visible: screen.logEmpty
                    text: "Пока нет событий. Подключитесь или смените режим, чтобы журнал начал заполняться."
                    color: Theme.onSurfaceVariant
                }
                ZorvanTextButton {
                    objectName: "openLogButton"
                    Layout.topMargin: 4
                    text: "Открыть журнал"
                    iconName: "notes"
                    onClicked: screen.openLogs()
                }
            }

            ZorvanCard {
                objectName: "linksCard"
                padding: 12

                CollapsibleSection {
                    objectName: "linksSection"
                    title: "Технические данные подключения"
                    subtitle: "Для ручной настройки и продвинутого использования"
                    expanded: screen.linksExpanded
                    onToggled: screen.toggleLinks()

                    ColumnLayout {
                        objectName: "happBlock"
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        Layout.rightMargin: 4
                        visible: screen.hasHappLink
                        spacing: 10

                        ZorvanLabel {
                            objectName: "happHeading"
                            Layout.fillWidth: true
                            text: screen.happHeading
                            font.weight: Font.DemiBold
                        }
                        LinkText {
                            objectName: "happLink"
                            Layout.fillWidth: true
                            text: screen.happLink
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8

                            ZorvanOutlinedButton {
                                objectName: "openHappButton"
                                text: "Открыть в happ"
                                iconName: "open_in_new"
                                onClicked: screen.openInHapp()
                            }
                            ZorvanOutlinedButton {
                                objectName: "openHiddifyButton"
                                visible: screen.hiddifyVisible
                                text: "Открыть в Hiddify"
                                iconName: "open_in_new"
                                onClicked: screen.openInHiddify()
                            }
                            ZorvanOutlinedButton {
                                objectName: "copyHappButton"
                                text: screen.happCopyLabel
                                iconName: "content_copy"
                                onClicked: screen.copyHappLink()
                            }
                        }
                        ZorvanLabel {
                            objectName: "encryptedNote"
                            Layout.fillWidth: true
                            visible: screen.encryptedNoteVisible
                            text: "Для Happ используйте эту encrypted-ссылку. Обычная подписка оставлена как технический fallback."
                            color: Theme.onSurfaceVariant
                        }
                    }

                    ColumnLayout {
                        objectName: "manualBlock"
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        Layout.rightMargin: 4
                        visible: screen.hasManualLink
                        spacing: 10

                        ZorvanLabel {
                            Layout.fillWidth: true
                            text: "Быстрая ручная ссылка"
                            font.weight: Font.DemiBold
                        }
                        LinkText {
                            objectName: "manualLink"
                            Layout.fillWidth: true
                            text: screen.manualLink
                        }
                        ZorvanOutlinedButton {
                            objectName: "copyManualButton"
                            Layout.fillWidth: false
                            text: "Копировать ручную ссылку"
                            iconName: "content_copy"
                            onClicked: screen.copyManualLink()
                        }
                    }

                    ColumnLayout {
                        objectName: "additionalBlock"
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        Layout.rightMargin: 4
                        visible: additionalLinkRows.count > 0
                        spacing: 6

                        ZorvanLabel {
                            Layout.fillWidth: true
                            text: "Дополнительные ручные ссылки"
                            font.weight: Font.DemiBold
                        }
                        Repeater {
                            id: additionalLinkRows
                            model: screen.additionalLinks

                            RowLayout {
                                id: linkRow
                                objectName: "additionalLink"
                                required property string text
                                required property int index
                                Layout.fillWidth: true
                                spacing: 8

                                LinkText {
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignVCenter
                                    text: linkRow.text
                                }
                                ZorvanIconButton {
                                    objectName: "copyAdditionalButton"
                                    iconName: "content_copy"
                                    tooltip: "Копировать"
                                    // Which link: the buttons of the rows read alike.
                                    Accessible.description: linkRow.text
                                    onClicked: screen.copyAdditionalLink(linkRow.index)
                                }
                            }
                        }
                    }

                    ZorvanLabel {
                        objectName: "noTechnicalData"
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        visible: screen.noTechnicalData
                        text: "Технические данные пока недоступны."
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }
}
