/*
 * Fills a DemoStore with the administration side of the demo data. populate gives accounts 1 and
 * 42, when present, payments, traffic and notes, then adds two stored administrators and an audit
 * trail. generateClients builds count accounts from firstId on. Each generated client draws every
 * value from its own mt19937 seeded from its id, so the same id and now give the same client
 * however many are generated around it. Its payments, sessions, tickets and ticket messages take
 * ids from a block of 40 above kGeneratedObjectIds, not from the store's counter.
 */
#include "AdminSeed.h"

#include "DemoStore.h"

#include <algorithm>
#include <array>
#include <random>

namespace zorvan::demo {

namespace {

// Ids of what the generated clients own, apart from the ids of the rest of the store.
constexpr int kGeneratedObjectIds = 1000000;

// First names are read with rng() % 24, so each first-name table must keep 24 entries.
const std::array<const char*, 24> kFirstNamesMale = {
    "Алексей", "Иван", "Михаил", "Сергей", "Андрей", "Дмитрий",  "Павел",   "Артём",
    "Никита",  "Егор", "Кирилл", "Максим", "Роман",  "Владимир", "Георгий", "Тимур",
    "Олег",    "Илья", "Денис",  "Юрий",   "Антон",  "Глеб",     "Фёдор",   "Лев"};
const std::array<const char*, 24> kFirstNamesFemale = {
    "Мария", "Елена",  "Ольга",    "Наталья", "Татьяна", "Ирина",  "Екатерина", "Анастасия",
    "Дарья", "Полина", "Светлана", "Юлия",    "Ксения",  "Алина",  "Вероника",  "Виктория",
    "Софья", "Алёна",  "Валерия",  "Марина",  "Людмила", "Ульяна", "Жанна",     "Евгения"};
// kLastNames and kLatin are read with the same index `last`, so entry n of kLatin must spell entry
// n of kLastNames for a generated e-mail to match its owner's surname.
const std::array<const char*, 24> kLastNames = {
    "Иванов",  "Петров", "Соколов",  "Кузнецов", "Попов",    "Лебедев", "Козлов",  "Новиков",
    "Морозов", "Волков", "Алексеев", "Фёдоров",  "Михайлов", "Беляев",  "Тарасов", "Белов",
    "Комаров", "Орлов",  "Киселёв",  "Макаров",  "Андреев",  "Ковалёв", "Ильин",   "Гусев"};
const std::array<const char*, 24> kLatin = {
    "ivanov",  "petrov", "sokolov",  "kuznetsov", "popov",     "lebedev", "kozlov",  "novikov",
    "morozov", "volkov", "alekseev", "fedorov",   "mikhailov", "belyaev", "tarasov", "belov",
    "komarov", "orlov",  "kiselev",  "makarov",   "andreev",   "kovalev", "ilyin",   "gusev"};
const std::array<const char*, 5> kMailDomains = {"mail.example", "yandex.example", "gmail.example",
                                                 "inbox.example", "proton.example"};

// Platform, display name and app version are copied into a generated LoginSession, and the
// platform also becomes part of its deviceUid.
struct DeviceKind {
    const char* platform;
    const char* name;
    const char* app;
};
const std::array<DeviceKind, 8> kDevices = {{{"android", "Samsung Galaxy S23", "2.3.1+87"},
                                             {"android", "Xiaomi Redmi Note 12", "2.3.0+85"},
                                             {"ios", "iPhone 14", "2.3.1+87"},
                                             {"ios", "iPad Air", "2.2.0+80"},
                                             {"windows", "Домашний ПК", "2.3.1+87"},
                                             {"macos", "MacBook Pro", "2.2.0+80"},
                                             {"linux", "Ноутбук Ubuntu", "0.1.0"},
                                             {"android", "Pixel 8", "2.3.1+87"}}};

// The chosen subject also forms the middle of the client's first ticket message.
const std::array<const char*, 6> kTicketSubjects = {
    "Не работает на мобильном интернете", "Как подключить второй телефон?", "Медленная скорость вечером",
    "Двойное списание за подписку",       "Не приходит код на почту",       "Хочу сменить тариф на год"};

// Any length other than 1, 3 or 6 months is priced as a year, so priceFor(12) and priceFor(2) both
// return 2690.
double priceFor(int months) {
    switch (months) {
    case 1:
        return 299;
    case 3:
        return 799;
    case 6:
        return 1490;
    default:
        return 2690;
    }
}

// Gives the plan code "<months>m": 3 gives "3m" and 12 gives "12m".
QString planFor(int months) {
    return months == 12 ? QStringLiteral("12m") : QStringLiteral("%1m").arg(months);
}

// The states a generated client can be in, with their weights out of 100.
enum class Kind { Paid, Trial, Expiring, Expired, Never, Deactivated };
// Maps a roll in 0..99 through cumulative bounds: 0–44 Paid (45), 45–56 Trial (12), 57–64 Expiring
// (8), 65–81 Expired (17), 82–93 Never (12), 94–99 Deactivated (6).
Kind kindFor(int roll) {
    if (roll < 45)
        return Kind::Paid;
    if (roll < 57)
        return Kind::Trial;
    if (roll < 65)
        return Kind::Expiring;
    if (roll < 82)
        return Kind::Expired;
    if (roll < 94)
        return Kind::Never;
    return Kind::Deactivated;
}

// Appends twelve observations two hours apart, oldest first, each five minutes before its mark: i
// = 11 lands at now − 22 h 5 min and i = 0 at now − 5 min. Only the newest copies onlineNow. The
// others are online two times in three with 1 to 3 addresses, so a limit of 1 or 2 devices can
// show as exceeded. History already present is kept and added to.
void addHistory(TrafficState& traffic, const QDateTime& now, int maxDevices, std::mt19937& rng) {
    for (int i = 11; i >= 0; --i) {
        TrafficState::Observation o;
        o.observedAt = now.addSecs(-i * 2 * 3600 - 300);
        o.online = i == 0 ? traffic.onlineNow : rng() % 3 != 0;
        o.ipCount = o.online ? 1 + int(rng() % 3) : 0;
        o.maxDevices = maxDevices;
        o.exceeded = o.ipCount > maxDevices;
        traffic.history.push_back(o);
    }
}

// Touches only accounts 42 and 1, and each only when the store has it.
void seedNamedAccounts(DemoStore& store, const QDateTime& now) {
    if (Account* client = store.account(42)) {
        client->notes = QStringLiteral("source=telegram\nref=spring_promo\nlanguage=ru\nhapp_imported=true");
        // These payments are 10, 41, 133 and 223 days (plus three hours) old, pushed in that order
        // so the list runs newest first.
        const int months[] = {1, 1, 3, 1};
        const int daysAgo[] = {10, 41, 133, 223};
        for (int i = 0; i < 4; ++i) {
            ClientPayment p;
            p.id = 88001 + i;
            p.months = months[i];
            p.amount = priceFor(months[i]);
            p.createdAt = now.addDays(-daysAgo[i]).addSecs(-3 * 3600);
            client->payments.push_back(p);
        }
        ClientPayment canceled;
        canceled.id = 88010;
        canceled.months = 12;
        canceled.amount = priceFor(12);
        canceled.status = QStringLiteral("canceled");
        canceled.createdAt = now.addDays(-12);
        // Putting the canceled payment at index 1 keeps the five in date order: 10, 12, 41, 133
        // and 223 days ago.
        client->payments.insert(client->payments.begin() + 1, canceled);
        // 37.4 GiB is computed in double and truncated to whole bytes.
        client->traffic.bytes = qint64(37.4 * 1024 * 1024 * 1024);
        client->traffic.onlineNow = true;
        client->traffic.lastOnlineAt = now.addSecs(-120);
        client->traffic.ipCount = 2;
        // A fixed seed gives account 42 the same history on every start.
        std::mt19937 rng(42);
        addHistory(client->traffic, now, client->subscription.maxDevices, rng);
    }
    if (Account* admin = store.account(1)) {
        admin->notes = QStringLiteral("role=owner");
        admin->traffic.bytes = qint64(5.2 * 1024 * 1024 * 1024);
        admin->traffic.lastOnlineAt = now.addDays(-1);
        admin->traffic.ipCount = 1;
    }
}

// Administrator ids come from nextAdminId in push order. The audit entries need account 1 as the
// acting administrator; without it the two administrators are still added, but no history is.
void seedAdminsAndAudit(DemoStore& store, const QDateTime& now) {
    store.admins().push_back({store.nextAdminId(), QStringLiteral("support@zorvan.example"), QString(),
                              QStringLiteral("Поддержка, первая линия"), now.addDays(-180)});
    store.admins().push_back({store.nextAdminId(), QString(), QStringLiteral("734001122"),
                              QStringLiteral("Ночная смена"), now.addDays(-35)});
    Account* admin = store.account(1);
    if (!admin)
        return;
    // Oldest first; the log answers newest first.
    store.recordAudit(*admin, QStringLiteral("admin_add"), std::nullopt,
                      QStringLiteral("telegram_id=734001122"), now.addDays(-35));
    store.recordAudit(*admin, QStringLiteral("broadcast"), std::nullopt,
                      QStringLiteral("audience=active, sent=212, failed=3"), now.addDays(-9));
    store.recordAudit(*admin, QStringLiteral("set_max_devices"), 42, QStringLiteral("3"), now.addDays(-6));
    store.recordAudit(*admin, QStringLiteral("grant_days"), 42, QStringLiteral("7"), now.addDays(-2));
}

} // namespace

void AdminSeed::populate(DemoStore& store, const QDateTime& now) {
    seedNamedAccounts(store, now);
    seedAdminsAndAudit(store, now);
}

// Creates or overwrites each client through store.accounts()[id]. All draws for a client come from
// rng in a fixed order, so adding, removing or moving any rng() call changes every later field of
// that client, but no other client.
void AdminSeed::generateClients(DemoStore& store, qint64 firstId, int count, const QDateTime& now) {
    for (int n = 0; n < count; ++n) {
        const qint64 id = firstId + n;
        std::mt19937 rng(std::uint32_t(id * 7919));
        Account& a = store.accounts()[id];
        a.id = id;
        a.generated = true;
        // The public id is id × 2654435761 in 64-bit arithmetic, reduced modulo 0xFFFFFF and
        // written as six upper-case hex digits.
        a.publicId =
            QStringLiteral("ZRV-%1").arg(id * 2654435761u % 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();

        const bool female = rng() % 2;
        const int first = int(rng() % 24);
        const int last = int(rng() % 24);
        // Female clients get "а" appended to the surname, so Иванов becomes Иванова.
        const QString lastName =
            QString::fromUtf8(kLastNames[last]) + (female ? QStringLiteral("а") : QString());
        // Seven clients in ten get a full name; the others keep whatever fullName the account
        // already held.
        const int nameStyle = int(rng() % 10);
        if (nameStyle < 7)
            a.fullName = QString::fromUtf8(female ? kFirstNamesFemale[first] : kFirstNamesMale[first]) +
                         QLatin1Char(' ') + lastName;
        // A contact of 0–2 gives e-mail only, 3–7 gives e-mail and Telegram, and 8–9 gives
        // Telegram only. With last 0, first 2 and id 5001 the e-mail starts "ivanov.c54@" (the
        // letter is 'a' + 2 and 5001 % 97 is 54). The domain is drawn only when an e-mail is made,
        // which shifts every later draw.
        const int contact = int(rng() % 10);
        if (contact < 8)
            a.email = QStringLiteral("%1.%2%3@%4")
                          .arg(QString::fromLatin1(kLatin[last]))
                          .arg(QChar(QLatin1Char('a' + first % 26)))
                          .arg(id % 97)
                          .arg(QString::fromLatin1(kMailDomains[rng() % kMailDomains.size()]));
        if (contact >= 3 || a.email.isEmpty())
            a.telegramId = QString::number(200000000 + qint64(rng() % 700000000));
        // A client with a Telegram id counts as created via Telegram even when it also has an
        // e-mail.
        a.createdVia = a.telegramId.isEmpty() ? QStringLiteral("email") : QStringLiteral("telegram");
        // Created 5 to 604 days ago, and updated up to four days after creation.
        a.createdAt = now.addDays(-int(5 + rng() % 600)).addSecs(-int(rng() % 86400));
        a.updatedAt = a.createdAt.addDays(int(rng() % 5));
        a.lastLoginAt = now.addDays(-int(rng() % 30)).addSecs(-int(rng() % 86400));

        SubscriptionState& s = a.subscription;
        const Kind kind = kindFor(int(rng() % 100));
        // One month is drawn half the time, and six months is never drawn here.
        const int months = std::array<int, 4>{1, 1, 3, 12}[rng() % 4];
        // The limit is 1 to 5 devices, but Trial and Never reset it to 1.
        s.maxDevices = 1 + int(rng() % 5);
        switch (kind) {
        case Kind::Paid:
            s.active = s.paid = true;
            s.planCode = planFor(months);
            // Paid 4 to 3 + months × 30 days ahead, so 4..33 days for a one-month plan.
            s.paidUntil = now.addDays(4 + int(rng() % (months * 30))).addSecs(int(rng() % 86400));
            break;
        case Kind::Trial:
            s.active = true;
            s.planCode = QStringLiteral("trial_7d");
            s.paidUntil = now.addDays(int(rng() % 7)).addSecs(3600 + int(rng() % 80000));
            s.maxDevices = 1;
            break;
        case Kind::Expiring:
            s.active = s.paid = true;
            s.planCode = planFor(months);
            // Ends between 1 h and just under 71 h from now.
            s.paidUntil = now.addSecs(3600 + int(rng() % (3 * 86400 - 7200)));
            break;
        case Kind::Expired:
            s.active = true;
            // Two expired subscriptions in three were paid; the rest are shown as an ended trial.
            s.paid = rng() % 3 != 0;
            s.planCode = s.paid ? planFor(months) : QStringLiteral("trial_7d");
            s.paidUntil = now.addDays(-int(1 + rng() % 200));
            break;
        // Only the device limit is set; active, paid, plan and paidUntil keep their values.
        case Kind::Never:
            s.maxDevices = 1;
            break;
        // The subscription still looks paid and may run up to 39 days ahead, but it is inactive
        // and the account is blocked.
        case Kind::Deactivated:
            s.active = false;
            s.paid = true;
            s.planCode = planFor(months);
            s.paidUntil = now.addDays(int(rng() % 40));
            a.status = QStringLiteral("blocked");
            break;
        }

        // Payments behind paid periods, oldest first in time, newest first in the list.
        int objectId = kGeneratedObjectIds + int((id - AdminSeed::kFirstGeneratedId) * 40);
        if (s.paid) {
            const int paymentsCount = 1 + int(rng() % 4);
            for (int p = 0; p < paymentsCount; ++p) {
                ClientPayment payment;
                payment.id = objectId++;
                // The first payment carries the plan's length and later ones carry 1 or 3 months;
                // one payment in eight is 10 % off and one in twelve is canceled.
                payment.months = p == 0 ? months : std::array<int, 3>{1, 1, 3}[rng() % 3];
                payment.amount = priceFor(payment.months) * (rng() % 8 == 0 ? 0.9 : 1.0);
                payment.status = rng() % 12 == 0 ? QStringLiteral("canceled") : QStringLiteral("succeeded");
                // Each payment is dated back from paidUntil by its own months × 30 days plus 31
                // days per step. With one-month payments and paidUntil 10 days ahead, p = 0 falls
                // 20 days ago and p = 1 falls 51 days ago.
                payment.createdAt =
                    s.paidUntil.addDays(-payment.months * 30 - p * 31).addSecs(-int(rng() % 86400));
                // A long plan can give a future date: 300 days ahead, a one-month p = 1 lands 239
                // days ahead. Any such date is moved into the last 20 days.
                if (payment.createdAt > now)
                    payment.createdAt = now.addDays(-int(rng() % 20)).addSecs(-int(rng() % 86400));
                a.payments.push_back(payment);
            }
        }

        // Devices the client signed in from.
        const int sessions = kind == Kind::Never ? int(rng() % 2) : 1 + int(rng() % 3);
        for (int d = 0; d < sessions; ++d) {
            const DeviceKind& device = kDevices[rng() % kDevices.size()];
            LoginSession session;
            session.id = objectId++;
            // The object id inside deviceUid makes each generated uid distinct.
            session.deviceUid =
                QStringLiteral("zorvan-%1-%2").arg(QLatin1String(device.platform)).arg(session.id);
            session.platform = QString::fromLatin1(device.platform);
            session.deviceName = QString::fromUtf8(device.name);
            session.appVersion = QString::fromLatin1(device.app);
            // One session in six is revoked, and sessions start nine days apart from the account's
            // creation.
            session.isRevoked = rng() % 6 == 0;
            session.createdAt = a.createdAt.addDays(d * 9);
            session.lastSeenAt = now.addDays(-int(rng() % 45)).addSecs(-int(rng() % 86400));
            session.updatedAt = session.lastSeenAt;
            a.sessions.push_back(session);
        }

        // One client in five gets notes, such as "source=telegram\nref=friend_123" or a ref of
        // ads_vk.
        if (rng() % 5 == 0)
            a.notes = QStringLiteral("source=%1\nref=%2")
                          .arg(a.createdVia, rng() % 2 ? QStringLiteral("friend_%1").arg(rng() % 900)
                                                       : QStringLiteral("ads_vk"));

        // Traffic of clients with access now; some are online, some over their device limit. Clients
        // whose access has ended were last seen while they had it.
        if (s.isActiveAt(now)) {
            // Up to 60000 MiB used. One client in four is online with 1 to maxDevices + 1
            // addresses, so an online client can exceed its limit by one; an offline client keeps
            // 0 or 1.
            a.traffic.bytes = qint64(rng() % 60000) * 1024 * 1024;
            a.traffic.onlineNow = rng() % 4 == 0;
            a.traffic.ipCount = a.traffic.onlineNow ? 1 + int(rng() % (s.maxDevices + 1)) : int(rng() % 2);
            // Online clients were seen in the last five minutes, others 10 minutes to about 4.6
            // days ago.
            a.traffic.lastOnlineAt = a.traffic.onlineNow ? now.addSecs(-int(rng() % 300))
                                                         : now.addSecs(-int(600 + rng() % 400000));
            addHistory(a.traffic, now, s.maxDevices, rng);
        } else if (kind != Kind::Never) {
            // A generator of its own: the draws of the rest of the client stay as they were.
            std::mt19937 past(std::uint32_t(id * 104729));
            // Never clients reach neither branch and keep no traffic. Here up to 20000 MiB was
            // used before access ended.
            a.traffic.bytes = qint64(1 + past() % 20000) * 1024 * 1024;
            // Access ended at paidUntil when it is valid, capped at now. The client was last seen
            // 10 minutes to about 4.6 days earlier, and the history ends just before that moment.
            const QDateTime ended = std::min(s.paidUntil.isValid() ? s.paidUntil : now, now);
            a.traffic.lastOnlineAt = ended.addSecs(-int(600 + past() % 400000));
            addHistory(a.traffic, a.traffic.lastOnlineAt, s.maxDevices, past);
        }

        // Every few clients wrote to support; every status occurs.
        if (rng() % 9 == 0) {
            // A ticket takes up to three object ids: its own, the client's message and the support
            // reply.
            SupportTicket t;
            t.id = objectId++;
            t.subject = QString::fromUtf8(kTicketSubjects[rng() % kTicketSubjects.size()]);
            t.createdAt = now.addDays(-int(rng() % 20)).addSecs(-int(rng() % 86400));
            t.messages.push_back({objectId++, QStringLiteral("client"),
                                  QStringLiteral("Здравствуйте! ") + t.subject +
                                      QStringLiteral(". Подскажите, пожалуйста, что делать?"),
                                  t.createdAt});
            // Stage 0 is open, 1 answered and 2 closed. Answered and closed tickets get a reply
            // 5400 s after the question, and closed tickets close a day after creation.
            const int stage = int(rng() % 3);
            t.status = stage == 0   ? QStringLiteral("open")
                       : stage == 1 ? QStringLiteral("answered")
                                    : QStringLiteral("closed");
            if (stage >= 1)
                t.messages.push_back({objectId++, QStringLiteral("support"),
                                      QStringLiteral("Здравствуйте! Проверили аккаунт, всё в порядке. "
                                                     "Обновите подписку в приложении и переподключитесь."),
                                      t.createdAt.addSecs(5400)});
            if (stage == 2)
                t.closedAt = t.createdAt.addDays(1);
            a.tickets.push_back(t);
        }
    }
}

} // namespace zorvan::demo
