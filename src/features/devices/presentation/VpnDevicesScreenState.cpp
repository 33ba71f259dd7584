/*
 * Runs the VPN devices page: it loads a device snapshot through the devices API, turns each device
 * into a card with the buttons its status allows, and sends every user action through one wrapper.
 * The row-based entry points look up the card's device in the current snapshot and start a
 * coroutine. The dialog-based actions first ask through the platform dialogs, then hand a lambda
 * to _run. _run takes an action ticket, awaits the lambda, and either shows a message on failure
 * or reloads the list on success. _redraw rebuilds every card from m_snapshot, the connection's
 * current access and the busy flag, and runs after each load and on each change of the connection
 * or session controller.
 */
#include "VpnDevicesScreenState.h"

#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"
#include "core/api/VpnDevicesApi.h"
#include "core/platform/Clipboard.h"
#include "core/platform/MessageHost.h"
#include "features/access/application/VpnAppLauncher.h"

#include <QCoroFuture>
#include <QCoroTimer>

namespace zorvan {

namespace {

// Keys that match dialog buttons to answer.pressed() and fields to answer.values; kActionFailed is
// the fallback text for any failed action.
const QString kCancel = QStringLiteral("cancel");
const QString kSave = QStringLiteral("save");
const QString kDisable = QStringLiteral("disable");
const QString kCopy = QStringLiteral("copy");
const QString kHapp = QStringLiteral("happ");
const QString kHiddify = QStringLiteral("hiddify");
const QString kClose = QStringLiteral("close");
const QString kNameField = QStringLiteral("name");
const QString kPlatformField = QStringLiteral("platform");
const QString kActionFailed = QStringLiteral("Не удалось выполнить действие");

} // namespace

VpnDevicesScreenState::VpnDevicesScreenState(QObject* parent) : PageState(true, parent) {
    // The cards' buttons follow the busy flag of the actions.
    connect(this, &PageState::changed, this, [this] {
        // _redraw sets m_drawnBusy to busy() before it emits changed, so the signal it emits
        // itself finds the two equal and does not redraw again.
        if (busy() != m_drawnBusy)
            _redraw();
    });
}

VpnDevicesScreenState::~VpnDevicesScreenState() = default;

void VpnDevicesScreenState::setConnectionController(ConnectionController* controller) {
    // The card marks and "Использовать здесь" follow the connection as it changes.
    _follow(m_connection, controller, &ConnectionController::changed, [this] { _redraw(); });
}

void VpnDevicesScreenState::setSessionController(SessionController* session) {
    // Session changes redraw too, because addEnabled reads the profile and is announced through
    // the changed signal that _redraw emits.
    _follow(m_session, session, &SessionController::changed, [this] { _redraw(); });
}

// --- what the page shows ---

QString VpnDevicesScreenState::slotsText() const {
    // Before the first successful load there is no snapshot, so the slot line stays empty.
    if (!m_snapshot)
        return {};
    // For example, activeDevices 2 and maxDevices 5 give "Занято 2 из 5 слотов".
    return QStringLiteral("Занято %1 из %2 слотов")
        .arg(m_snapshot->activeDevices)
        .arg(m_snapshot->maxDevices);
}

bool VpnDevicesScreenState::addEnabled() const {
    const ClientProfile* profile = m_session && m_session->profile() ? &*m_session->profile() : nullptr;
    // Adding needs every condition at once: no action running, a loaded snapshot with canAddMore
    // set, and a signed-in profile that is paid; a missing session or profile disables it.
    return !busy() && m_snapshot && m_snapshot->canAddMore && profile && profile->isPaid;
}

QString VpnDevicesScreenState::_statusLabel(const QString& status) {
    if (status == QLatin1String("ready"))
        return QStringLiteral("Готово к подключению");
    if (status == QLatin1String("revoking"))
        return QStringLiteral("Отключаем на серверах — слот пока занят");
    if (status == QLatin1String("revoked"))
        return QStringLiteral("Отключено");
    if (status == QLatin1String("expired"))
        return QStringLiteral("Подписка закончилась");
    // Any other status, including "pending", falls through to this label, which offers a retry.
    return QStringLiteral("Настраиваем доступ — можно повторить");
}

VpnDevicesScreenState::DeviceActions VpnDevicesScreenState::_actionsFor(const VpnDeviceInfo& device) {
    DeviceActions actions;
    // "Use here" and the links need a ready device; renaming and disabling are offered to any
    // device that is not revoked.
    actions.useHere = device.isReady();
    actions.links = device.isReady();
    actions.rename = !device.isRevoked;
    actions.disable = !device.isRevoked;
    // Whatever the revoked flag says: a device still revoking holds its slot until it is retried.
    actions.retry = device.status == QLatin1String("pending") || device.status == QLatin1String("revoking");
    return actions;
}

// Default value of the add dialog's system field, fixed at compile time; Android is tested before
// Linux because Qt also defines Q_OS_LINUX on Android.
QString VpnDevicesScreenState::_hostPlatformCode() {
#if defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("ios");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("other");
#endif
}

QStringList VpnDevicesScreenState::platformCodes() {
    // The choices of the add dialog's system field, in display order; every code _hostPlatformCode
    // can return is one of them.
    return {QStringLiteral("android"), QStringLiteral("ios"),   QStringLiteral("windows"),
            QStringLiteral("macos"),   QStringLiteral("linux"), QStringLiteral("other")};
}

void VpnDevicesScreenState::_redraw() {
    m_drawnBusy = busy();
    QList<VpnDeviceCardModel::Card> cards;
    // With no snapshot the model receives an empty list, so the page shows no cards.
    if (m_snapshot) {
        const AccessInfo* access =
            m_connection && m_connection->access() ? &*m_connection->access() : nullptr;
        const bool connectionBusy = m_connection && m_connection->isBusy();
        for (const VpnDeviceInfo& device : m_snapshot->devices) {
            const DeviceActions actions = _actionsFor(device);
            VpnDeviceCardModel::Card card;
            card.deviceId = device.id;
            card.name = device.name;
            card.subtitle = device.platform + QStringLiteral(" · ") + _statusLabel(device.status);
            // Only the card whose id equals the device id of the connection's current access is
            // marked; with no access, no card is.
            card.usedHere = access && access->deviceId == device.id;
            card.showUseHere = actions.useHere;
            // "Use here" is also disabled while the connection controller is busy, not only while
            // a page action runs.
            card.useHereEnabled = !m_drawnBusy && !connectionBusy;
            card.showLinks = actions.links;
            card.showRename = actions.rename;
            card.showDisable = actions.disable;
            card.showRetry = actions.retry;
            card.actionsEnabled = !m_drawnBusy;
            cards.append(card);
        }
    }
    m_cards.setCards(cards);
    emit changed();
}

// Linear search by id that returns a copy, so a caller keeps the device even after a reload
// replaces m_snapshot.
std::optional<VpnDeviceInfo> VpnDevicesScreenState::_device(qint64 deviceId) const {
    if (m_snapshot)
        for (const VpnDeviceInfo& device : m_snapshot->devices)
            if (device.id == deviceId)
                return device;
    return std::nullopt;
}

std::shared_ptr<VpnAppLauncher> VpnDevicesScreenState::_launcher() {
    PlatformServices* platform = this->platform();
    // The launcher is cached per platform object: a different platform() drops the cached one.
    if (m_launcherPlatform != platform) {
        m_launcher.reset();
        m_launcherPlatform = platform;
    }
    // It is built only when the URL opener, the dialogs and the message host all exist; otherwise
    // null is returned.
    if (!m_launcher && platform && platform->urlOpener() && platform->dialogs() && platform->messages())
        m_launcher = std::make_shared<VpnAppLauncher>(*platform->urlOpener(), *platform->dialogs(),
                                                      *platform->messages());
    return m_launcher;
}

// --- navigation ---

void VpnDevicesScreenState::openSubscription() {
    _go(QStringLiteral("/subscription"));
}

void VpnDevicesScreenState::openSessions() {
    _push(QStringLiteral("/sessions"));
}

void VpnDevicesScreenState::openSupport() {
    _push(QStringLiteral("/support"));
}

// --- loading and the action wrapper ---

QCoro::Task<> VpnDevicesScreenState::_load() {
    const QString failed = QStringLiteral("Не удалось загрузить устройства");
    VpnDevicesApi* api = _api<VpnDevicesApi>();
    // Without the API the load fails at once with the same text, before any load ticket is taken.
    if (!api) {
        _failLoad(failed);
        co_return;
    }
    // The list of the last load stays, and so does its error line, until this answer.
    LoadTicket load = _beginLoad(EarlierError::Kept);
    std::optional<VpnDevicesSnapshot> snapshot;
    std::exception_ptr failure;
    try {
        snapshot = co_await api->list();
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure the program raised itself shows its own text.
    if (!load.finish(failure, userApiError(failure, failed)))
        co_return;
    // On success the new snapshot replaces the old one and every card is redrawn.
    m_snapshot = std::move(snapshot);
    _redraw();
}

QCoro::Task<> VpnDevicesScreenState::_run(Action action) {
    ActionTicket ticket = _beginAction();
    // If no action ticket is granted, the action never runs.
    if (!ticket)
        co_return;
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    // If the ticket is no longer alive when the action ends, neither a message nor a reload
    // follows.
    if (!ticket.alive())
        co_return;
    if (failure) {
        // The service's text, a state failure's own message, else the fallback; no reload.
        _showMessage(userApiError(failure, kActionFailed));
        co_return;
    }
    // Success is followed by a full reload, which is how an added, renamed or revoked device
    // appears.
    co_await _load();
}

// --- the actions ---

std::optional<VpnDeviceInfo> VpnDevicesScreenState::_deviceOfCard(int row) const {
    // Rows index the card model, so a row out of range, or a card whose device has left the
    // snapshot, gives nothing and the action is ignored.
    if (row < 0 || row >= m_cards.count())
        return std::nullopt;
    return _device(m_cards.cards().at(row).deviceId);
}

void VpnDevicesScreenState::renameDevice(int row) {
    // The returned task is not awaited; it runs on by itself after this returns.
    if (const auto device = _deviceOfCard(row))
        _edit(*device);
}

void VpnDevicesScreenState::disableDevice(int row) {
    if (const auto device = _deviceOfCard(row))
        _disable(*device);
}

void VpnDevicesScreenState::retryDevice(int row) {
    if (const auto device = _deviceOfCard(row))
        _retry(device->id);
}

void VpnDevicesScreenState::useHere(int row) {
    if (const auto device = _deviceOfCard(row))
        _useHere(device->id);
}

void VpnDevicesScreenState::showLinks(int row) {
    if (const auto device = _deviceOfCard(row))
        _links(*device);
}

QCoro::Task<> VpnDevicesScreenState::_edit(std::optional<VpnDeviceInfo> device) {
    PlatformServices* platformServices = platform();
    if (!platformServices || !platformServices->dialogs())
        co_return;
    // Guards the awaits below: the page may be destroyed while the dialog is open or during the
    // release delay.
    QPointer<VpnDevicesScreenState> self(this);
    const bool adding = !device.has_value();

    DialogRequest request;
    request.title =
        adding ? QStringLiteral("Добавить VPN-устройство") : QStringLiteral("Название устройства");
    DialogField name{
        kNameField, QStringLiteral("Название"), {}, adding ? QStringLiteral("Моё устройство") : device->name};
    name.maxLength = maxNameLength;
    name.showCounter = true;
    request.fields.append(name);
    if (adding) {
        DialogField system{kPlatformField, QStringLiteral("Система"), {}, _hostPlatformCode()};
        system.input = DialogField::Input::Choice;
        system.choices = platformCodes();
        request.fields.append(system);
        request.note = QStringLiteral("Создание займёт один слот подписки. Для этого приложения нажмите "
                                      "«Использовать здесь» после создания.");
    }
    DialogButton save{kSave, QStringLiteral("Сохранить")};
    // Checked only on saving: a name of blanks keeps the dialog open with its error.
    save.action = [](DialogAnswer answer) -> QCoro::Task<DialogVerdict> {
        if (answer.values.value(kNameField).trimmed().isEmpty())
            co_return DialogVerdict::stayOpen({{kNameField, QStringLiteral("Укажите название")}});
        co_return DialogVerdict::closeDialog();
    };
    request.buttons = {DialogButton{kCancel, QStringLiteral("Отмена")}, save};

    const DialogAnswer answer = co_await platformServices->dialogs()->ask(std::move(request));
    const QString newName = answer.values.value(kNameField).trimmed();
    // The rename dialog has no platform field, so the host code fills in; only the add branch uses
    // this value.
    const QString platform = answer.values.value(kPlatformField, _hostPlatformCode());
    // The dialog's closing runs on a moment longer before its input goes away.
    co_await QCoro::sleepFor(releaseDelay);
    // Cancel, any other way of closing the dialog, or a destroyed page ends here without calling
    // the API.
    if (!self || !answer.pressed(kSave))
        co_return;
    // The API is read only after the dialog closes; a null one makes the action throw StateError,
    // so _run shows the fallback text.
    VpnDevicesApi* api = _api<VpnDevicesApi>();
    if (adding) {
        Action action = [api, newName, platform]() -> QCoro::Task<> {
            if (!api)
                throw StateError(kActionFailed);
            co_await api->add(newName, platform); // the reload shows the new device
        };
        co_await _run(std::move(action));
    } else {
        // The lambda captures the id and the name by value, not the device, so it holds nothing
        // that can dangle while it is awaited.
        const qint64 id = device->id;
        Action action = [api, id, newName]() -> QCoro::Task<> {
            if (!api)
                throw StateError(kActionFailed);
            co_await api->rename(id, newName);
        };
        co_await _run(std::move(action));
    }
}

// The device is taken by value so its name stays valid across the awaits.
QCoro::Task<> VpnDevicesScreenState::_disable(VpnDeviceInfo device) {
    PlatformServices* platformServices = platform();
    if (!platformServices || !platformServices->dialogs())
        co_return;
    QPointer<VpnDevicesScreenState> self(this);
    DialogRequest request;
    request.title = QStringLiteral("Отключить «") + device.name + QStringLiteral("»?");
    request.text =
        QStringLiteral("Его конфигурация перестанет работать на всех серверах. Остальные устройства "
                       "сохранят доступ.");
    request.buttons = {DialogButton{kCancel, QStringLiteral("Отмена")},
                       DialogButton{kDisable, QStringLiteral("Отключить")}};
    const DialogAnswer answer = co_await platformServices->dialogs()->ask(std::move(request));
    if (!self || !answer.pressed(kDisable))
        co_return;
    VpnDevicesApi* api = _api<VpnDevicesApi>();
    // Captured as a QPointer so the refresh after the revoke is skipped if the controller is gone;
    // a failed revoke skips the refresh as well.
    QPointer<ConnectionController> connection = m_connection;
    const qint64 id = device.id;
    Action action = [api, connection, id]() -> QCoro::Task<> {
        if (!api)
            throw StateError(kActionFailed);
        co_await api->revoke(id);
        if (connection)
            co_await connection->refreshVpnDevices();
    };
    co_await _run(std::move(action));
}

QCoro::Task<> VpnDevicesScreenState::_retry(qint64 deviceId) {
    VpnDevicesApi* api = _api<VpnDevicesApi>();
    // No confirmation dialog: the retry goes straight through _run.
    Action action = [api, deviceId]() -> QCoro::Task<> {
        if (!api)
            throw StateError(kActionFailed);
        co_await api->retry(deviceId);
    };
    co_await _run(std::move(action));
}

QCoro::Task<> VpnDevicesScreenState::_useHere(qint64 deviceId) {
    QPointer<VpnDevicesScreenState> self(this);
    QPointer<ConnectionController> connection = m_connection;
    // The page moves to /access only after useVpnDevice succeeds and only if the page still
    // exists; a failure skips the navigation.
    Action action = [self, connection, deviceId]() -> QCoro::Task<> {
        if (!connection)
            throw StateError(kActionFailed);
        co_await connection->useVpnDevice(deviceId);
        if (self)
            self->_go(QStringLiteral("/access"));
    };
    co_await _run(std::move(action));
}

QCoro::Task<> VpnDevicesScreenState::_links(VpnDeviceInfo device) {
    QPointer<VpnDevicesScreenState> self(this);
    VpnDevicesApi* api = _api<VpnDevicesApi>();
    // The links dialog opens inside the action, so the page stays busy until that dialog closes; a
    // failed fetch shows through _run.
    Action action = [self, api, device]() -> QCoro::Task<> {
        if (!api || !self || !self->platform() || !self->platform()->dialogs())
            throw StateError(kActionFailed);
        const VpnDeviceLinks links = co_await api->subscription(device.id);
        // If the page was destroyed during the fetch, the action ends quietly without a dialog.
        if (!self)
            co_return;
        DialogRequest request;
        request.title = device.name;
        request.text =
            QStringLiteral("Используйте эту ссылку только для одного устройства. Если приложение не "
                           "установлено, откроется страница загрузки и альтернатив.");
        DialogButton copy{kCopy, QStringLiteral("Копировать ссылку")};
        // Each button returns its own verdict: the copy button closes the dialog once it has
        // copied, while the app buttons keep it open.
        copy.action = [self, links](DialogAnswer) -> QCoro::Task<DialogVerdict> {
            if (!self)
                co_return DialogVerdict::closeDialog();
            co_return co_await self->_copyLink(links.subscriptionUrl);
        };
        DialogButton happ{kHapp, QStringLiteral("Happ")};
        happ.action = [self, links](DialogAnswer) -> QCoro::Task<DialogVerdict> {
            if (!self)
                co_return DialogVerdict::closeDialog();
            co_return co_await self->_launch(QStringLiteral("Happ"), links.happImportUrl,
                                             links.happConnectUrl);
        };
        DialogButton hiddify{kHiddify, QStringLiteral("Hiddify")};
        hiddify.action = [self, links](DialogAnswer) -> QCoro::Task<DialogVerdict> {
            if (!self)
                co_return DialogVerdict::closeDialog();
            co_return co_await self->_launch(QStringLiteral("Hiddify"), links.hiddifyImportUrl,
                                             links.hiddifyConnectUrl);
        };
        request.buttons = {copy, happ, hiddify, DialogButton{kClose, QStringLiteral("Закрыть")}};
        co_await self->platform()->dialogs()->ask(std::move(request));
    };
    co_await _run(std::move(action));
}

QCoro::Task<DialogVerdict> VpnDevicesScreenState::_copyLink(std::optional<QString> url) {
    PlatformServices* platformServices = platform();
    // A missing URL or clipboard keeps the dialog open without copying anything.
    if (!url || !platformServices || !platformServices->clipboard())
        co_return DialogVerdict::stayOpen();
    platformServices->clipboard()->setText(*url);
    co_return DialogVerdict::closeDialog();
}

QCoro::Task<DialogVerdict> VpnDevicesScreenState::_launch(QString appName, std::optional<QString> importUrl,
                                                          std::optional<QString> pageUrl) {
    const std::shared_ptr<VpnAppLauncher> launcher = _launcher();
    // The hand-over needs both an import URL and a launcher; pageUrl may be empty and is passed on
    // as it is.
    if (!importUrl || !launcher)
        co_return DialogVerdict::stayOpen();
    QPointer<VpnDevicesScreenState> self(this);
    try {
        // The local shared_ptr keeps the launcher alive for the whole call, even if _launcher()
        // replaces m_launcher meanwhile.
        co_await launcher->openInVpnApp(QPointer<QObject>(this), appName, pageUrl, *importUrl);
    } catch (...) {
        // A failed hand-over shows a message only while the page still exists; the dialog stays
        // open either way.
        if (self)
            _showMessage(userApiError(std::current_exception(), kActionFailed));
    }
    co_return DialogVerdict::stayOpen();
}

} // namespace zorvan
