#include "core/models/AdminClientPayment.h"
#include "core/models/AdminClientRow.h"
#include "core/models/AdminDeviceRow.h"
#include "features/admin/presentation/AdminClientDetailsState.h"
#include "features/admin/presentation/AdminClientListModel.h"
#include "features/admin/presentation/AdminScreenState.h"

#include <QTest>

using namespace zorvan;

// The admin pages' text and layout rules.
class TestAdminPageRules : public QObject {
    Q_OBJECT
private slots:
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

    void gridColumns() {
        QCOMPARE(AdminScreenState::_statColumns(419), 2);
        QCOMPARE(AdminScreenState::_statColumns(420), 3);
        QCOMPARE(AdminScreenState::_sectionColumns(559), 1);
        QCOMPARE(AdminScreenState::_sectionColumns(560), 2);
        QCOMPARE(AdminScreenState::_sectionAspectRatio(559), 2.4);
        QCOMPARE(AdminScreenState::_sectionAspectRatio(560), 1.9);
    }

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

    void clientCard_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("everything") << QByteArray(R"({"id": 42, "full_name": "Анна", "email": " a@x.ru ",
            "telegram_id": " 583920174 ", "plan_code": "1m", "paid_until": "2026-01-05T10:00"})")
                                    << "#42 · Анна"
                                    << "a@x.ru · TG 583920174 · план: 1m · до 05.01.2026 10:00";
        QTest::newRow("nothing but the id") << QByteArray(R"({"id": 7})") << "#7 · Клиент #7"
                                            << "";
        QTest::newRow("blank parts are left out")
            << QByteArray(R"({"id": 8, "email": "  ", "telegram_id": "", "plan_code": "  "})")
            << "#8 · Клиент #8"
            << "";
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

    void paymentEntry_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("positive");
        QTest::newRow("succeeded") << QByteArray(R"({"amount": 299, "months": 1, "status": "succeeded"})")
                                   << "299 ₽ · 1 мес."
                                   << "succeeded" << true;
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
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAdminPageRules)
#include "tst_admin_page_rules.moc"
