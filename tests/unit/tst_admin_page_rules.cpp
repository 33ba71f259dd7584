/*
 * Tests the admin pages' presentation rules: money text, grid breakpoints, reading a typed number,
 * the title, subtitle and badge built for client, device and payment records, and how a traffic
 * card reads "client_id". Two models are driven through successive updates.
 * AdminTrafficClientModel gets new client lists, and AdminPaymentMonthModel gets months being
 * opened and loaded. QPersistentModelIndex handles taken before an update, together with
 * QSignalSpy on the model's signals, show that rows are moved, inserted and removed rather than
 * reset. Helpers turn plain integer ids into traffic cards and read the ids back, so each expected
 * list can be written as integers.
 */
#include "core/models/AdminClientPayment.h"
#include "core/models/AdminClientRow.h"
#include "core/models/AdminDeviceRow.h"
#include "features/admin/presentation/AdminClientDetailsState.h"
#include "features/admin/presentation/AdminClientListModel.h"
#include "features/admin/presentation/AdminPaymentMonthModel.h"
#include "features/admin/presentation/AdminScreenState.h"
#include "features/admin/presentation/AdminTrafficClientModel.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <random>

using namespace zorvan;

namespace {

// Traffic cards for the ids; 0 stands for a card whose "client_id" is not a number. `online` marks
// who is online now.
QList<AdminTrafficClient> trafficRows(const QList<int>& ids, const QList<int>& online = {}) {
    // Each card gets a full_name built from its id and an online_now flag set only for ids in
    // online.
    QList<AdminTrafficClient> rows;
    for (const int id : ids) {
        Json client{{"full_name", "Клиент " + std::to_string(id)}, {"online_now", online.contains(id)}};
        // Id 0 is written as the string "x", so the reader finds no number and the card has no
        // clientId.
        client["client_id"] = id == 0 ? Json("x") : Json(id);
        rows.append(AdminTrafficClient::fromJson(client));
    }
    return rows;
}

// The reverse of trafficRows: a card without an id maps back to 0, so the result compares directly
// with the list the cards were made from.
QList<int> idsOf(const AdminTrafficClientModel& model) {
    QList<int> ids;
    for (const AdminTrafficClient& row : model.rows())
        ids.append(row.clientId ? int(*row.clientId) : 0);
    return ids;
}

} // namespace

// The admin pages' text and layout rules.
class TestAdminPageRules : public QObject {
    Q_OBJECT
private slots:
    // Whole amounts show no decimals and others show exactly two, always followed by " ₽" and
    // without thousands separators; 12.345 is expected to show as 12.35.
    void money_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0 ₽";
        QTest::newRow("12.3") << 12.3 << "12.30 ₽";
        QTest::newRow("12.345 rounds up") << 12.345 << "12.35 ₽";
        QTest::newRow("whole") << 150.0 << "150 ₽";
        QTest::newRow("half") << 149.5 << "149.50 ₽";
        QTest::newRow("large, no separators") << 1234567.0 << "1234567 ₽";
    }
    void money() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(AdminScreenState::_money(amount), text);
    }

    // The breakpoints: 2 stat columns below a width of 420 and 3 from 420 on; 1 section column
    // below 560 and 2 from 560 on, where the aspect ratio drops from 2.4 to 1.9.
    void gridColumns() {
        QCOMPARE(AdminScreenState::_statColumns(419), 2);
        QCOMPARE(AdminScreenState::_statColumns(420), 3);
        QCOMPARE(AdminScreenState::_sectionColumns(559), 1);
        QCOMPARE(AdminScreenState::_sectionColumns(560), 2);
        QCOMPARE(AdminScreenState::_sectionAspectRatio(559), 2.4);
        QCOMPARE(AdminScreenState::_sectionAspectRatio(560), 1.9);
    }

    // Blanks around the text are trimmed and a leading sign is allowed, but the rest must be a
    // whole integer; fractions, letters, inner blanks and empty text give no number.
    void readNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("number");
        QTest::newRow("plain") << "30" << std::optional<qint64>(30);
        QTest::newRow("blanks around") << " 30 " << std::optional<qint64>(30);
        QTest::newRow("sign") << "+5" << std::optional<qint64>(5);
        QTest::newRow("negative") << "-1" << std::optional<qint64>(-1);
        QTest::newRow("zero") << "0" << std::optional<qint64>(0);
        QTest::newRow("letters") << "abc" << std::optional<qint64>();
        QTest::newRow("empty") << "" << std::optional<qint64>();
        QTest::newRow("blanks only") << "   " << std::optional<qint64>();
        QTest::newRow("fraction") << "3.5" << std::optional<qint64>();
        QTest::newRow("digits and letters") << "30d" << std::optional<qint64>();
        QTest::newRow("blank inside") << "3 0" << std::optional<qint64>();
    }
    void readNumber() {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, number);
        QCOMPARE(AdminClientDetailsState::_readNumber(text), number);
    }

    // Title is "#id · " followed by the name, else the email, else "Клиент #id". The subtitle
    // joins the non-blank parts with " · ": the trimmed email, "TG" with the trimmed telegram id,
    // the plan, and paid_until rewritten as day.month.year hours:minutes.
    void clientCard_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("everything") << QByteArray(R"({"id": 42, "full_name": "Анна", "email": " a@x.ru ",
            "telegram_id": " 583920174 ", "plan_code": "1m", "paid_until": "2026-01-05T10:00"})")
                                    << "#42 · Анна"
                                    << "a@x.ru · TG 583920174 · план: 1m · до 05.01.2026 10:00";
        // With no name or email, the title falls back to "Клиент #" and the id, and the subtitle
        // is empty.
        QTest::newRow("nothing but the id") << QByteArray(R"({"id": 7})") << "#7 · Клиент #7"
                                            << "";
        QTest::newRow("blank parts are left out")
            << QByteArray(R"({"id": 8, "email": "  ", "telegram_id": "", "plan_code": "  "})")
            << "#8 · Клиент #8"
            << "";
        // Blankness is checked on trimmed text, but the plan is shown untrimmed, so " 3m " gives
        // two spaces after "план:". The title uses the email because no name is given.
        QTest::newRow("plan shown as received")
            << QByteArray(R"({"id": 9, "email": "c@x.ru", "plan_code": " 3m "})") << "#9 · c@x.ru"
            << "c@x.ru · план:  3m ";
    }
    void clientCard() {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const AdminClientRow row = AdminClientRow::fromJson(Json::parse(json.constData()));
        QCOMPARE(AdminClientListModel::title(row), title);
        QCOMPARE(AdminClientListModel::subtitle(row), subtitle);
    }

    // The title is device_name, or "Устройство #id" when it is blank. The subtitle joins the
    // trimmed platform, "v" plus app_version, and the last-seen time. A revoked device shows
    // "Отозвано" even when is_active is true, and the badge is positive only for an active device
    // that is not revoked.
    void deviceEntry_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("positive");
        QTest::newRow("active") << QByteArray(R"({"id": 3, "device_name": "Pixel 7", "platform": " android ",
            "app_version": "2.3.1", "is_active": true, "last_seen_at": "2026-01-05T10:00"})")
                                << "Pixel 7"
                                << "android · v2.3.1 · был 05.01.2026 10:00"
                                << "Активно" << true;
        QTest::newRow("revoked and active")
            << QByteArray(R"({"id": 3, "is_active": true, "is_revoked": true})") << "Устройство #3"
            << ""
            << "Отозвано" << false;
        QTest::newRow("blank name, inactive")
            << QByteArray(R"({"id": 4, "device_name": "  "})") << "Устройство #4"
            << ""
            << "Неактивно" << false;
    }
    void deviceEntry() {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, badge);
        QFETCH(bool, positive);
        const auto e =
            AdminClientDetailsState::deviceEntry(AdminDeviceRow::fromJson(Json::parse(json.constData())));
        QCOMPARE(e.title, title);
        QCOMPARE(e.subtitle, subtitle);
        QCOMPARE(e.badgeLabel, badge);
        QCOMPARE(e.badgePositive, positive);
    }

    // The amount is printed as the number reads, and months as "N мес."; any missing value shows
    // "—". Only the status "succeeded" gives a positive badge, and the subtitle is "—" in every
    // row here.
    void paymentEntry_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("positive");
        QTest::newRow("succeeded") << QByteArray(R"({"amount": 299, "months": 1, "status": "succeeded"})")
                                   << "299 ₽ · 1 мес."
                                   << "succeeded" << true;
        // Unlike _money above, 269.1 keeps its single decimal digit here.
        QTest::newRow("fraction, canceled")
            << QByteArray(R"({"amount": 269.1, "months": 3, "status": "canceled"})")
            << "269.1 ₽ · 3 мес."
            << "canceled" << false;
        QTest::newRow("nothing") << QByteArray("{}") << "— ₽ · — мес."
                                 << "—" << false;
    }
    void paymentEntry() {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(QString, badge);
        QFETCH(bool, positive);
        const auto e = AdminClientDetailsState::paymentEntry(
            AdminClientPayment::fromJson(Json::parse(json.constData())));
        QCOMPARE(e.title, title);
        QCOMPARE(e.subtitle, "—");
        QCOMPARE(e.badgeLabel, badge);
        QCOMPARE(e.badgePositive, positive);
    }

    // "client_id" is read as the record readers read integers: cut toward zero and clamped, never cast
    // out of range; anything but a number gives no id (the card's buttons then do nothing).
    void trafficClientId_data() {
        // The title shows the id as the JSON text gives it, so 42.9 keeps its fraction in the
        // title while clientId is 42, a string shows without quotes, and null shows "—".
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<std::optional<qint64>>("read");
        QTest::addColumn<QString>("title");
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("integer") << QByteArray("42") << std::optional<qint64>(42) << "Клиент #42";
        QTest::newRow("fraction") << QByteArray("42.9") << std::optional<qint64>(42) << "Клиент #42.9";
        QTest::newRow("negative fraction")
            << QByteArray("-42.9") << std::optional<qint64>(-42) << "Клиент #-42.9";
        // 1e300 lies far beyond the qint64 range and clamps to its maximum, while -1e300 clamps to
        // its minimum.
        QTest::newRow("1e300") << QByteArray("1e300") << std::optional<qint64>(max) << "Клиент #1e+300";
        QTest::newRow("-1e300") << QByteArray("-1e300") << std::optional<qint64>(min) << "Клиент #-1e+300";
        // The largest unsigned 64-bit value still clamps to the signed maximum rather than
        // wrapping to a negative number.
        QTest::newRow("above the signed range")
            << QByteArray("18446744073709551615") << std::optional<qint64>(max)
            << "Клиент #18446744073709551615";
        QTest::newRow("text") << QByteArray(R"("42")") << std::optional<qint64>() << "Клиент #42";
        QTest::newRow("null") << QByteArray("null") << std::optional<qint64>() << "Клиент #—";
    }
    // The id column is put into the object as raw JSON text, so each row decides the JSON type of
    // "client_id".
    void trafficClientId() {
        QFETCH(QByteArray, id);
        QFETCH(std::optional<qint64>, read);
        QFETCH(QString, title);
        const AdminTrafficClient client =
            AdminTrafficClient::fromJson(Json::parse(R"({"client_id": )" + id.toStdString() + "}"));
        QCOMPARE(client.clientId, read);
        QCOMPARE(client.title, title);
    }

    // A new answer moves, inserts and removes rows instead of resetting the list: the row of every
    // client still there follows it (a view keeps its delegate), and a client given twice or without a
    // number for its id is matched once or never.
    void trafficRowsFollowTheirClients_data() {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("the same") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
        QTest::newRow("one new at the top") << QList<int>{1, 2, 3} << QList<int>{9, 1, 2, 3};
        QTest::newRow("one gone from the middle") << QList<int>{1, 2, 3, 4} << QList<int>{1, 3, 4};
        QTest::newRow("one moved up") << QList<int>{1, 2, 3, 4, 5} << QList<int>{4, 1, 2, 3, 5};
        QTest::newRow("one moved down") << QList<int>{1, 2, 3, 4, 5} << QList<int>{2, 3, 4, 1, 5};
        QTest::newRow("ends swapped") << QList<int>{1, 2, 3, 4, 5} << QList<int>{5, 2, 3, 4, 1};
        QTest::newRow("all at once") << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{7, 6, 2, 1, 8, 4};
        // With an id given twice, each earlier row can be matched by only one later row; the check
        // below keeps the first match and expects the other row to be removed.
        QTest::newRow("id given twice") << QList<int>{1, 2, 2, 3} << QList<int>{2, 1, 3, 2};
        // Cards without an id are never matched, so their rows are removed and new ones inserted,
        // even when the positions look alike.
        QTest::newRow("without ids") << QList<int>{1, 0, 2} << QList<int>{0, 2, 1};
        QTest::newRow("all gone") << QList<int>{1, 2} << QList<int>{3, 4};
        QTest::newRow("reversed") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << QList<int>{8, 7, 6, 5, 4, 3, 2, 1};
        // A refresh of a busy service: a few hundred clients reordered, some gone, some new.
        QList<int> before, after;
        // A seeded generator gives the same list on every run: about one id in ten is dropped, 30
        // new ids are inserted, and 120 random moves follow.
        for (int id = 1; id <= 300; ++id)
            before.append(id);
        std::mt19937 random(7);
        for (const int id : before)
            if (random() % 10 != 0)
                after.append(id);
        for (int id = 301; id <= 330; ++id)
            after.insert(qsizetype(random() % (after.size() + 1)), id);
        for (int i = 0; i < 120; ++i)
            after.move(qsizetype(random() % after.size()), qsizetype(random() % after.size()));
        QTest::newRow("shuffled") << before << after;
    }
    // Drives two setRows calls and checks, through persistent indexes, that every row that
    // survives is moved to its client's new position and no reset happens.
    void trafficRowsFollowTheirClients() {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        AdminTrafficClientModel model;
        model.setRows(trafficRows(before));
        // Persistent indexes taken before the update follow moved rows and become invalid when
        // their row is removed, which shows how the model applied the change.
        QList<QPersistentModelIndex> rows;
        for (int row = 0; row < model.count(); ++row)
            rows.append(QPersistentModelIndex(model.index(row)));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // The second list marks client 2 as online, so a row that stays must also report a data
        // change.
        model.setRows(trafficRows(after, {2}));
        QCOMPARE(idsOf(model), after);
        QCOMPARE(resets.size(), 0);
        QList<int> matched;
        for (int row = 0; row < before.size(); ++row) {
            const int id = before[row];
            // A row survives only when its id is a number, appears in the new list, and has not
            // been taken by an earlier row. In "id given twice", row 1 (id 2) stays and row 2
            // (also id 2) is removed.
            const bool stays = id != 0 && after.contains(id) && !matched.contains(id);
            QCOMPARE(rows[row].isValid(), stays);
            if (!stays)
                continue;
            matched.append(id);
            // A surviving row must sit at the first position of its id in the new list; for before
            // {1,2,2,3} and after {2,1,3,2}, row 1 moves to row 0.
            QCOMPARE(rows[row].row(), int(after.indexOf(id)));
        }
        // Client 2 came online: its row says so, through a change of the row.
        const qsizetype two = after.indexOf(2);
        // The check is made only when client 2 was already there and stays; a newly inserted row
        // needs no dataChanged.
        if (two >= 0 && before.contains(2)) {
            QVERIFY(model.index(int(two))
                        .data(AdminTrafficClientModel::OnlineLineRole)
                        .toString()
                        .startsWith("Сейчас онлайн"));
            // Some dataChanged range, from its first index to its last, must cover the row of
            // client 2.
            QVERIFY(std::ranges::any_of(changed, [&](const QList<QVariant>& args) {
                return args[0].toModelIndex().row() <= two && two <= args[1].toModelIndex().row();
            }));
        }
    }

    // When most clients of a long list are new, the rows are made again: keeping the few others is
    // not worth the changes.
    void trafficRowsOfANewListAreMadeAgain() {
        // The old ids are 1 to 400 and the new ones 301 to 700, so only 100 of the 400 clients
        // stay, and the model is expected to reset once.
        QList<int> ids, later;
        for (int id = 1; id <= 400; ++id) {
            ids.append(id);
            later.append(id + 300);
        }
        AdminTrafficClientModel model;
        model.setRows(trafficRows(ids));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setRows(trafficRows(later));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(idsOf(model), later);
    }

    // Months are rows, and an open month's payments (or its progress row) are rows under it; opening
    // and closing a month inserts and removes only its own rows.
    void paymentRows() {
        // Each payment is 299 for one month from the given client, so March's three payments sum
        // to the 897 in its label.
        auto payment = [](int client) {
            return AdminMonthPayment::fromJson(Json{{"amount", 299}, {"months", 1}, {"client_id", client}});
        };
        const QList<AdminMonthPayment> march{payment(1), payment(2), payment(3)};
        // March is built with the given open and loaded flags, and carries its payments only when
        // loaded; February stays closed and empty.
        auto months = [&](bool open, bool loaded) {
            return QList<AdminPaymentMonthModel::Month>{
                {"2026-03", "3 платеж(ей) · 897 ₽", open, loaded,
                 loaded ? march : QList<AdminMonthPayment>()},
                {"2026-02", "0 платеж(ей) · 0 ₽", false, false, {}}};
        };
        auto kinds = [](const AdminPaymentMonthModel& model) {
            QList<int> kinds;
            for (int row = 0; row < model.count(); ++row)
                kinds.append(model.index(row).data(AdminPaymentMonthModel::KindRole).toInt());
            return kinds;
        };
        // Short names for the three row kinds, so the expected layouts below read as M, P and W
        // sequences.
        constexpr int M = int(AdminPaymentMonthModel::RowKind::Month);
        constexpr int P = int(AdminPaymentMonthModel::RowKind::Payment);
        constexpr int W = int(AdminPaymentMonthModel::RowKind::Progress);

        AdminPaymentMonthModel model;
        model.setMonths(months(false, false));
        QCOMPARE(kinds(model), (QList<int>{M, M}));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // Taken while February is row 1, this handle shows February shifting down as rows are
        // inserted above it, and back up as they are removed.
        const QPersistentModelIndex february(model.index(1));

        // An open month whose payments are not loaded yet shows one progress row under it.
        model.setMonths(months(true, false));
        QCOMPARE(kinds(model), (QList<int>{M, W, M}));
        // Once loaded, the progress row gives way to one row per payment, so February moves to row
        // 4.
        model.setMonths(months(true, true));
        QCOMPARE(kinds(model), (QList<int>{M, P, P, P, M}));
        // The payment subtitle is "Клиент #" plus the client id, then "—" for the value that is
        // not given.
        QCOMPARE(model.index(2).data(AdminPaymentMonthModel::SubtitleRole).toString(), "Клиент #2 · —");
        QCOMPARE(model.index(3).data(AdminPaymentMonthModel::TitleRole).toString(), "299 ₽ · 1 мес.");
        // Only the last payment row of an open month is marked last, and a closed month's own row
        // is marked last as well.
        QVERIFY(model.index(3).data(AdminPaymentMonthModel::LastInMonthRole).toBool());
        QVERIFY(!model.index(2).data(AdminPaymentMonthModel::LastInMonthRole).toBool());
        // MonthIndexRole gives the position in the months list, so February reports 1 while its
        // row is 4.
        QCOMPARE(model.index(4).data(AdminPaymentMonthModel::MonthIndexRole).toInt(), 1);
        QCOMPARE(february.row(), 4);

        model.setMonths(months(false, true));
        QCOMPARE(kinds(model), (QList<int>{M, M}));
        QVERIFY(model.index(0).data(AdminPaymentMonthModel::LastInMonthRole).toBool());
        QCOMPARE(february.row(), 1);
        // Across opening, loading and closing, the model reports two insertions and two removals
        // in total, and no reset.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(removed.size(), 2);
    }
};

#include "TestMain.h"
// The .moc include that follows supplies the meta-object code for this file's Q_OBJECT class,
// which QTest needs to find the slots.
ZORVAN_TEST_GUILESS_MAIN(TestAdminPageRules)
#include "tst_admin_page_rules.moc"
