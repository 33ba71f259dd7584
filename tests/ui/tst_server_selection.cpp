// The location page from its real QML over the connection controller of the demo service.
#include "AccessPageFixture.h"

#include "features/access/presentation/ServerSelectionScreenState.h"

#include <QAccessible>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Two enabled locations (the first with its own link, the second without) and a disabled one.
Json threeLocations() {
    // Each entry exercises a different fallback, as the tests below confirm. The first has a link
    // whose fragment "Amsterdam%20NL" becomes the title "Amsterdam NL" and a domain that joins the
    // country code into "NL • nl1.example". The second uses "name" instead of display_name, and
    // has a one-space domain and a null link, so its subtitle is just "DE" and it gets no copy
    // button. The third is disabled and has neither country code nor domain, and its link has no
    // fragment, so it shows its display_name and the generic subtitle.
    return Json{
        {"access", true},
        {"subscription_active", true},
        {"expires_at", "2030-01-01T10:00:00"},
        {"vpn",
         {{"servers", Json::array({Json{{"code", "nl-ams"},
                                        {"display_name", "Нидерланды"},
                                        {"country_code", "NL"},
                                        {"domain", "nl1.example"},
                                        {"manual_url", "vless://u@nl1.example:443?type=ws#Amsterdam%20NL"},
                                        {"enabled", true}},
                                   Json{{"code", "de-fra"},
                                        {"name", "Frankfurt"},
                                        {"country_code", "DE"},
                                        {"domain", " "},
                                        {"manual_url", nullptr},
                                        {"enabled", true}},
                                   Json{{"code", "tr-ist"},
                                        {"display_name", "Турция"},
                                        {"manual_url", "vless://u@tr1.example:443"},
                                        {"enabled", false}}})}}}};
}

} // namespace

// Every slot gets a new fixture from init and loses it in cleanup, so windows, controllers, the
// clipboard and recorded messages never carry over between functions. Most slots show the page
// through showThreeLocations. The rest sign in and load access from the demo service themselves.
class TestServerSelection : public QObject {
    Q_OBJECT

private:
    // Owns the window, the rig, the clipboard and the message recorder. It is recreated for each
    // test function.
    std::unique_ptr<AccessPageFixture> f;

    // Returns the shown card of a row by its indexed object name, or null when that row has no
    // card. With three locations, card(3) is therefore null.
    QQuickItem* card(int row) { return f->shownItem(QStringLiteral("serverCard_%1").arg(row)); }
    // Searches only inside that row's card, so names repeated in every card (serverTitle,
    // selectButton) resolve to the given row.
    QQuickItem* in(int row, const QString& name) { return findItem(card(row), name); }
    QString textIn(int row, const QString& name) {
        QQuickItem* item = in(row, name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    // Dereferences the badge without a null check, so call it only for rows that are known to have
    // a card.
    QString badge(int row) { return in(row, QStringLiteral("serverBadge"))->property("label").toString(); }
    bool badgePositive(int row) {
        return in(row, QStringLiteral("serverBadge"))->property("positive").toBool();
    }
    // label and value look the name up anywhere on the page, not within a card, for the summary
    // rows, badges and the details sheet.
    QString label(const QString& name) { return f->item(name)->property("label").toString(); }
    QString value(const QString& name) { return f->item(name)->property("value").toString(); }
    // The page's screen state, read to learn whether details are open independently of the sheet's
    // closing animation.
    ServerSelectionScreenState* state() { return f->page->findChild<ServerSelectionScreenState*>(); }

    // The order matters: the controller is made, its access is set, and only then is the page
    // shown with it, so the page's first frame already holds the three locations. The options pass
    // straight to the rig.
    ConnectionController& showThreeLocations(ConnectionRig::Options options = {}) {
        ConnectionController& c = f->rig.makeController(options);
        AccessPageFixture::setAccess(c, threeLocations());
        f->show(QStringLiteral("ServerSelectionScreen.qml"), &c);
        return c;
    }

    // After the click it waits in three stages: the select button is shown, the sheet reports
    // opened, and the button's bottom edge lies inside the window. Later clicks therefore hit a
    // control that has stopped moving.
    void openDetails(int row) {
        f->click(in(row, QStringLiteral("detailsButton")));
        QTRY_VERIFY(shown(f->item(QStringLiteral("detailsSelectButton"))));
        // The sheet slides in from the bottom edge: wait until it stands (its opening has ended).
        auto* sheet = f->page->findChild<QObject*>(QStringLiteral("detailsSheet"));
        QVERIFY(sheet);
        // The timeout is scaled by slowdown like every long wait here; the plain QTRY macros keep
        // their default timeout.
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 5000 * slowdown);
        QQuickItem* button = f->item(QStringLiteral("detailsSelectButton"));
        // Maps the bottom-left corner of the button into the scene; its y must not exceed the
        // window height.
        QVERIFY(button->mapToScene(QPointF(0, button->height())).y() <= f->window.height());
    }

private slots:
    void init() { f = std::make_unique<AccessPageFixture>(); }
    void cleanup() { f.reset(); }

    // Smart mode is the default, so the summary rows describe the first enabled location. The
    // expiry "2030-01-01T10:00:00" is expected as "01.01.2030 10:00".
    void everyLocationHasItsCard() {
        showThreeLocations();
        QCOMPARE(f->text(QStringLiteral("pageTitle")), QStringLiteral("Локации"));
        QCOMPARE(label(QStringLiteral("accessBadge")), QStringLiteral("Доступ готов"));
        QCOMPARE(label(QStringLiteral("subscriptionBadge")), QStringLiteral("Подписка активна"));
        QCOMPARE(label(QStringLiteral("modeBadge")), QStringLiteral("Умный режим"));
        QCOMPARE(value(QStringLiteral("rowCurrent")), QStringLiteral("Amsterdam NL"));
        QCOMPARE(value(QStringLiteral("rowRoute")), QStringLiteral("NL • nl1.example"));
        QCOMPARE(value(QStringLiteral("rowExpires")), QStringLiteral("01.01.2030 10:00"));
        QVERIFY(shown(f->item(QStringLiteral("serversHeading"))));
        QVERIFY(!shown(f->item(QStringLiteral("emptyCard"))));
        // Exactly three cards: rows 0 to 2 exist and row 3 does not.
        QVERIFY(!card(3));

        // The current one.
        QCOMPARE(textIn(0, QStringLiteral("serverTitle")), QStringLiteral("Amsterdam NL"));
        QCOMPARE(badge(0), QStringLiteral("Текущая"));
        QVERIFY(badgePositive(0));
        QCOMPARE(textIn(0, QStringLiteral("serverSubtitle")), QStringLiteral("NL • nl1.example"));
        QCOMPARE(textIn(0, QStringLiteral("serverDescription")),
                 QStringLiteral("Сейчас эта локация выбрана как основная."));
        QCOMPARE(textIn(0, QStringLiteral("selectButton")), QStringLiteral("Выбрана"));
        // The current location's select button stays enabled even though it reads "Выбрана";
        // choosingTheCurrentAgainReconnects relies on this.
        QVERIFY(in(0, QStringLiteral("selectButton"))->isEnabled());
        QVERIFY(shown(in(0, QStringLiteral("copyButton"))));

        // Enabled, without a link and with a blank domain.
        QCOMPARE(textIn(1, QStringLiteral("serverTitle")), QStringLiteral("Frankfurt"));
        QCOMPARE(badge(1), QStringLiteral("Доступна"));
        QVERIFY(badgePositive(1));
        // The one-space domain counts as blank, so the subtitle drops the " • domain" part and
        // keeps only the country code.
        QCOMPARE(textIn(1, QStringLiteral("serverSubtitle")), QStringLiteral("DE"));
        QCOMPARE(textIn(1, QStringLiteral("serverDescription")),
                 QStringLiteral("Эту локацию можно выбрать для ручного подключения."));
        QCOMPARE(textIn(1, QStringLiteral("selectButton")), QStringLiteral("Выбрать"));
        QVERIFY(in(1, QStringLiteral("selectButton"))->isEnabled());
        QVERIFY(!shown(in(1, QStringLiteral("copyButton"))));

        // Disabled.
        QCOMPARE(textIn(2, QStringLiteral("serverTitle")), QStringLiteral("Турция"));
        QCOMPARE(badge(2), QStringLiteral("Недоступна"));
        QVERIFY(!badgePositive(2));
        // With no country code and no domain, the subtitle falls back to a generic word instead of
        // being empty.
        QCOMPARE(textIn(2, QStringLiteral("serverSubtitle")), QStringLiteral("Локация"));
        QCOMPARE(textIn(2, QStringLiteral("selectButton")), QStringLiteral("Выбрать"));
        QVERIFY(!in(2, QStringLiteral("selectButton"))->isEnabled());
        // An assistive tool hears it as unavailable too.
        QVERIFY(
            QAccessible::queryAccessibleInterface(in(2, QStringLiteral("selectButton")))->state().disabled);
        QCOMPARE(textIn(2, QStringLiteral("detailsButton")), QStringLiteral("Детали"));
    }

    void choosingTheSecondInSmartModeSwitchesToManual() {
        ConnectionController& c = showThreeLocations();
        // The first click on the second card, while smart mode is on, is what switches the
        // controller to manual mode.
        f->click(in(1, QStringLiteral("selectButton")));
        // The message comes at once, before the choice has been stored.
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("Выбрана локация: Frankfurt")});

        // QTRY here but not for the message above: the message is recorded synchronously during
        // the click, while the mode and selection change only after the choice is stored.
        QTRY_COMPARE(label(QStringLiteral("modeBadge")), QStringLiteral("Ручной режим"));
        QVERIFY(c.isManualMode());
        QCOMPARE(c.selectedServerCodeText(), QStringLiteral("de-fra"));
        QCOMPARE(badge(1), QStringLiteral("Текущая"));
        QCOMPARE(textIn(1, QStringLiteral("selectButton")), QStringLiteral("Выбрана"));
        QCOMPARE(badge(0), QStringLiteral("Доступна"));
        QCOMPARE(textIn(0, QStringLiteral("selectButton")), QStringLiteral("Выбрать"));
        QCOMPARE(value(QStringLiteral("rowCurrent")), QStringLiteral("Frankfurt"));
        QVERIFY(f->item(QStringLiteral("manualChip"))->property("selected").toBool());
        QCOMPARE(f->text(QStringLiteral("modeDescription")),
                 QStringLiteral("Вы сами фиксируете локацию и управляете маршрутом вручную."));

        // Back to smart mode: the first enabled location is used again, the choice is kept.
        f->click(QStringLiteral("smartChip"));
        // Smart mode shows the first enabled location as current again, while the stored manual
        // choice stays "de-fra" (checked next), so leaving manual mode does not erase it.
        QTRY_COMPARE(badge(0), QStringLiteral("Текущая"));
        QCOMPARE(c.selectedServerCodeText(), QStringLiteral("de-fra"));
    }

    void disabledLocationCannotBeChosenButShowsDetails() {
        ConnectionController& c = showThreeLocations();
        f->click(in(2, QStringLiteral("selectButton")));
        // Runs the event loop briefly, scaled by slowdown, so that an asynchronous reaction to the
        // click would already have produced a message or a mode change.
        processEventsFor(std::chrono::milliseconds(20 * slowdown));
        QVERIFY(f->messages.texts().isEmpty());
        QVERIFY(!c.isManualMode());

        openDetails(2);
        QCOMPARE(f->text(QStringLiteral("detailsTitle")), QStringLiteral("Турция"));
        QCOMPARE(label(QStringLiteral("detailsAvailability")), QStringLiteral("Недоступна"));
        QVERIFY(!f->item(QStringLiteral("detailsAvailability"))->property("positive").toBool());
        // The disabled entry has no country code, so the country chip is hidden. It is not current
        // either.
        QVERIFY(!shown(f->item(QStringLiteral("detailsCurrent"))));
        QVERIFY(!shown(f->item(QStringLiteral("detailsCountry"))));
        QCOMPARE(f->text(QStringLiteral("detailsSelectButton")), QStringLiteral("Выбрать локацию"));
        QVERIFY(!f->item(QStringLiteral("detailsSelectButton"))->isEnabled());
        // The copy button depends on the link alone: it shows here although the location cannot be
        // chosen.
        QVERIFY(shown(f->item(QStringLiteral("detailsCopyButton"))));
    }

    void locationWithoutLinkHasNoCopy() {
        showThreeLocations();
        openDetails(1);
        QCOMPARE(value(QStringLiteral("detailsLocation")), QStringLiteral("DE"));
        // The blank domain is shown as "—" in the details, and the location row falls back to
        // "DE", as on the card.
        QCOMPARE(value(QStringLiteral("detailsDomain")), QStringLiteral("—"));
        QCOMPARE(label(QStringLiteral("detailsCountry")), QStringLiteral("DE"));
        QVERIFY(!shown(f->item(QStringLiteral("detailsCopyButton"))));
        QVERIFY(!shown(f->item(QStringLiteral("detailsLink"))));
        // The technical section starts collapsed, and detailsLink is hidden until its header is
        // clicked. The null link is then shown as "—".
        f->click(findItem(f->item(QStringLiteral("detailsTechnical")), QStringLiteral("sectionHeader")));
        QTRY_VERIFY(shown(f->item(QStringLiteral("detailsLink"))));
        QCOMPARE(f->text(QStringLiteral("detailsLink")), QStringLiteral("—"));
    }

    // The sheet fixes the location and its "current" state when it opens. Only the mode line
    // follows the controller afterwards.
    void detailsKeepTheirValuesAndFollowTheMode() {
        ConnectionController& c = showThreeLocations();
        openDetails(0);
        QCOMPARE(f->text(QStringLiteral("detailsTitle")), QStringLiteral("Amsterdam NL"));
        QCOMPARE(label(QStringLiteral("detailsAvailability")), QStringLiteral("Доступна"));
        QVERIFY(shown(f->item(QStringLiteral("detailsCurrent"))));
        QCOMPARE(label(QStringLiteral("detailsCountry")), QStringLiteral("NL"));
        QCOMPARE(value(QStringLiteral("detailsLocation")), QStringLiteral("NL • nl1.example"));
        QCOMPARE(value(QStringLiteral("detailsDomain")), QStringLiteral("nl1.example"));
        QCOMPARE(value(QStringLiteral("detailsMode")), QStringLiteral("Сейчас активен умный режим"));
        QCOMPARE(f->text(QStringLiteral("detailsSelectButton")), QStringLiteral("Локация выбрана"));

        // Another location becomes current while the sheet is open: the sheet keeps what it fixed.
        runFuture(c.selectServer(QStringLiteral("de-fra")));
        // runFuture above waited for selectServer to finish, but the sheet's mode line updates
        // through bindings, hence QTRY.
        QTRY_COMPARE(value(QStringLiteral("detailsMode")), QStringLiteral("Сейчас активен ручной режим"));
        QCOMPARE(f->text(QStringLiteral("detailsSelectButton")), QStringLiteral("Локация выбрана"));
        QVERIFY(shown(f->item(QStringLiteral("detailsCurrent"))));
        // The card list has already moved on: row 0 is no longer current, while the open sheet
        // still says "Локация выбрана".
        QCOMPARE(badge(0), QStringLiteral("Доступна"));

        f->click(findItem(f->item(QStringLiteral("detailsTechnical")), QStringLiteral("sectionHeader")));
        QTRY_VERIFY(shown(f->item(QStringLiteral("detailsLink"))));
        QCOMPARE(f->text(QStringLiteral("detailsLink")),
                 QStringLiteral("vless://u@nl1.example:443?type=ws#Amsterdam%20NL"));
        f->click(QStringLiteral("detailsCopyButton"));
        QCOMPARE(f->clipboard.text(), QStringLiteral("vless://u@nl1.example:443?type=ws#Amsterdam%20NL"));
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("Ссылка локации скопирована")});

        // Escape closes the sheet.
        QTest::keyClick(&f->window, Qt::Key_Escape);
        // Escape clears the state's details first, and the sheet's items hide only after it
        // closes, so both checks wait.
        QTRY_VERIFY(!state()->details());
        QTRY_VERIFY(!shown(f->item(QStringLiteral("detailsSelectButton"))));
    }

    void choosingFromTheDetailsClosesThem() {
        ConnectionController& c = showThreeLocations();
        openDetails(1);
        f->click(QStringLiteral("detailsSelectButton"));
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("Выбрана локация: Frankfurt")});
        // Details are cleared synchronously by the click (QVERIFY, not QTRY). The stored selection
        // and the badge follow later.
        QVERIFY(!state()->details());
        QTRY_VERIFY(!shown(f->item(QStringLiteral("detailsSelectButton"))));
        QTRY_COMPARE(c.selectedServerCodeText(), QStringLiteral("de-fra"));
        QTRY_COMPARE(badge(1), QStringLiteral("Текущая"));
    }

    void copyingTheLinkOfACard() {
        showThreeLocations();
        f->click(in(0, QStringLiteral("copyButton")));
        QCOMPARE(f->clipboard.text(), QStringLiteral("vless://u@nl1.example:443?type=ws#Amsterdam%20NL"));
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("Ссылка локации скопирована")});
    }

    // Needs a signed-in rig with a live runtime. Access is loaded, connect starts the runtime
    // once, and reporting Starting then Started drives the status to Connected. Waiting until the
    // controller is no longer busy keeps the click below from landing during the connection.
    void choosingTheCurrentAgainReconnects() {
        f->rig.signIn();
        ConnectionController& c = f->rig.makeController({.liveRuntime = true});
        runFuture(c.loadAccess());
        c.connect();
        QTRY_COMPARE_WITH_TIMEOUT(f->rig.runtime().starts().size(), 1, 5000 * slowdown);
        f->rig.runtime().report(ZorvanVpnRuntimeState::Starting);
        f->rig.runtime().report(ZorvanVpnRuntimeState::Started);
        QTRY_COMPARE(c.status(), ConnectionStatus::Connected);
        QTRY_VERIFY(!c.isBusy());

        f->show(QStringLiteral("ServerSelectionScreen.qml"), &c);
        QCOMPARE(badge(0), QStringLiteral("Текущая"));
        QCOMPARE(textIn(0, QStringLiteral("selectButton")), QStringLiteral("Выбрана"));
        // The title is read from the card, not fixed, because these locations come from the demo
        // service instead of threeLocations.
        const QString title = textIn(0, QStringLiteral("serverTitle"));
        f->click(in(0, QStringLiteral("selectButton")));
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("Выбрана локация: ") + title});
        // A second runtime start shows that choosing the location that is already current
        // reconnects. The choice also switches to manual mode.
        QTRY_COMPARE_WITH_TIMEOUT(f->rig.runtime().starts().size(), 2, 5000 * slowdown);
        QVERIFY(c.isManualMode());
    }

    void captureForReview() {
        // Runs only when AccessPageFixture::capturing() is true; otherwise the function is
        // skipped.
        if (!AccessPageFixture::capturing())
            QSKIP("screenshots only with ZORVAN_SCREENSHOT_DIR");
        f->rig.signIn();
        ConnectionController& c = f->rig.makeController();
        runFuture(c.loadAccess());
        f->show(QStringLiteral("ServerSelectionScreen.qml"), &c);
        for (const QSize size : {QSize(1280, 800), QSize(800, 900)})
            f->capture(QStringLiteral("locations-%1x%2").arg(size.width()).arg(size.height()), size);
        // The window and the page are enlarged together before the details are opened, and the
        // short wait lets the layout follow the new size.
        f->window.resize(900, 3200);
        f->page->setSize(f->window.size());
        processEventsFor(std::chrono::milliseconds(100 * slowdown));
        openDetails(0);
        f->click(findItem(f->item(QStringLiteral("detailsTechnical")), QStringLiteral("sectionHeader")));
        for (const QSize size : {QSize(1280, 800), QSize(800, 900)})
            f->capture(QStringLiteral("locations-details-%1x%2").arg(size.width()).arg(size.height()), size);
    }

    // With no access and an empty vpn object, the page shows the empty card and placeholder texts
    // and no cards. Refresh then loads from the demo service, which yields at least four
    // locations, the fourth of them disabled.
    void emptyListUntilALoadBringsLocations() {
        f->rig.signIn();
        ConnectionController& c = f->rig.makeController();
        AccessPageFixture::setAccess(c, Json{{"access", false}, {"vpn", Json::object()}});
        f->show(QStringLiteral("ServerSelectionScreen.qml"), &c);
        QVERIFY(shown(f->item(QStringLiteral("emptyCard"))));
        QVERIFY(!shown(f->item(QStringLiteral("serversHeading"))));
        QVERIFY(!card(0));
        QCOMPARE(value(QStringLiteral("rowCurrent")), QStringLiteral("Не выбрана"));
        QCOMPARE(value(QStringLiteral("rowRoute")),
                 QStringLiteral("Откройте список локаций и выберите подходящий маршрут."));
        QCOMPARE(label(QStringLiteral("accessBadge")), QStringLiteral("Нужна активация"));
        QCOMPARE(f->text(QStringLiteral("refreshButton")), QStringLiteral("Обновить"));

        f->click(QStringLiteral("refreshButton"));
        QTRY_VERIFY_WITH_TIMEOUT(card(3), 5000 * slowdown);
        QVERIFY(!shown(f->item(QStringLiteral("emptyCard"))));
        QCOMPARE(badge(3), QStringLiteral("Недоступна"));
        QCOMPARE(label(QStringLiteral("accessBadge")), QStringLiteral("Доступ готов"));
    }

    // Two rows: the second refresh comes either from the button or from the page's
    // refreshRequested signal.
    void refreshDuringALoad_data() {
        QTest::addColumn<QString>("second");
        QTest::newRow("the button again") << QStringLiteral("button");
        QTest::newRow("F5 or Ctrl+R") << QStringLiteral("key");
    }

    // The loads are the controller's: a second refresh while one runs joins it instead of asking the
    // service again, and its answer shows once it comes.
    void refreshDuringALoad() {
        QFETCH(QString, second);
        f->rig.signIn();
        ConnectionController& c = f->rig.makeController();
        AccessPageFixture::setAccess(c, Json{{"access", false}, {"vpn", Json::object()}});
        f->show(QStringLiteral("ServerSelectionScreen.qml"), &c);
        const QString devices = QStringLiteral("/me/vpn-devices");
        // Answers to GET /me/vpn-devices are held, so the load that the first refresh starts stays
        // in flight.
        f->rig.service().holdAnswers(devices, "GET");
        f->click(QStringLiteral("refreshButton"));
        // One held answer means the load has reached the service. Only then is the second refresh
        // sent, so it really overlaps.
        QTRY_COMPARE_WITH_TIMEOUT(f->rig.service().heldAnswerCount(), 1, 5000 * slowdown);
        QVERIFY(c.isLoadingAccess());
        if (second == QLatin1String("button"))
            f->click(QStringLiteral("refreshButton"));
        else
            QVERIFY(QMetaObject::invokeMethod(f->page, "refreshRequested"));
        // Nothing has been answered yet, so the empty card must still be shown after the second
        // refresh.
        QVERIFY(shown(f->item(QStringLiteral("emptyCard"))));
        f->rig.service().releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(card(3), 5000 * slowdown);
        QVERIFY(!c.isLoadingAccess());
        // A single GET proves that the second refresh joined the running load instead of starting
        // its own.
        QCOMPARE(f->rig.service().requestCount("GET", devices), 1);
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestServerSelection)
#include "tst_server_selection.moc"
