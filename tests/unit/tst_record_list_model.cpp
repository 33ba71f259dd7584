/*
 * Checks the list model built on RecordListModel: a role table maps getters to roles from
 * Qt::UserRole + 1 in table order, and setRows replaces the rows either in place or by a model
 * reset. In place, rows are matched by key when a key function is given, or by position when not.
 * The update test drives one setRows call against QAbstractItemModelTester, persistent indexes
 * taken before it, and spies on every row signal. It compares them with expectedPlaces, an
 * independent account of where each old row should land. Other tests chain random updates, read
 * roles directly, and force resets through resetRows.
 */
#include "shared/frame/RecordListModel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

#include <random>
#include <set>

using namespace zorvan;

namespace {

// Defaulted equality compares both id and text, so a kept row whose text differs counts as changed
// in the update test.
struct Item {
    std::optional<qint64> id;
    QString text;
    bool operator==(const Item&) const = default;
};

// Entries become roles UserRole + 1, + 2 and + 3 in this order. The test expects DisplayRole to
// give the text, and the true flag on the text entry is the only mark that sets it apart. The note
// entry has no getter, so its data comes from ownData.
const RecordRole<Item> itemRoles[] = {
    {"itemId", [](const Item& item) -> QVariant { return item.id ? QVariant(*item.id) : QVariant(); }},
    {"text", [](const Item& item) -> QVariant { return item.text; }, true},
    {"note"}, // answered by the model
};

// A row whose id is empty has no key, so it never matches a row of the other list.
std::optional<qint64> keyOf(const Item& item) {
    return item.id;
}

class ItemModel : public RecordListModel<Item> {
public:
    // Passing a null key function makes the model match old and new rows by position alone.
    explicit ItemModel(bool keyed) : RecordListModel(itemRoles, keyed ? &keyOf : nullptr, nullptr) {}

protected:
    // Answers only the note role, with the row number in the text: row 1 gives "note 1". Every
    // other role gives an invalid variant.
    QVariant ownData(int row, int role) const override {
        return role == Qt::UserRole + 3 ? QVariant(QStringLiteral("note %1").arg(row)) : QVariant();
    }
};

// "7" is the row with key 7 and text "7"; "7*" the same key with another text; "?x" a row without a
// key and text "x".
Item item(const QString& spec) {
    // "?x" gives an item with no id and text "x".
    if (spec.startsWith('?'))
        return {std::nullopt, spec.mid(1)};
    // "7*" gives id 7 and text "7 changed". It keeps the key of "7" but is not equal to it, so the
    // update reads it as the same row with a new value.
    const bool changed = spec.endsWith('*');
    const QString id = changed ? spec.chopped(1) : spec;
    return {id.toLongLong(), changed ? id + QStringLiteral(" changed") : id};
}

QList<Item> items(const QStringList& specs) {
    QList<Item> list;
    for (const QString& spec : specs)
        list.append(item(spec));
    return list;
}

// range(1, 3) gives "1", "2", "3". It gives an empty list when first is greater than last.
QStringList range(int first, int last) {
    QStringList specs;
    for (int id = first; id <= last; ++id)
        specs.append(QString::number(id));
    return specs;
}

// Where each row of `before` should be after the update: matched first to first by key (keyed), or by
// place (keyless); -1 for a row that goes.
QList<int> expectedPlaces(const QList<Item>& before, const QList<Item>& after, bool keyed) {
    // Each entry defaults to -1, so rows without a key, and rows whose key is missing from the new
    // list, count as removed.
    QList<int> places(before.size(), -1);
    std::vector<bool> taken(size_t(after.size()), false);
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!keyed) {
            // Without keys, row i keeps its place whenever the new list still has a row i, even if
            // its content differs.
            places[i] = i < after.size() ? int(i) : -1;
            continue;
        }
        if (!before[i].id)
            continue;
        // Only the first new row with the same key is considered. If an earlier old row already
        // took it, this row goes, even when a later duplicate exists. In "a key twice", old
        // {1,2,2,3} against new {2*,3,2,1} gives places {3,0,-1,1}.
        for (qsizetype j = 0; j < after.size(); ++j) {
            if (after[j].id == before[i].id) {
                if (!taken[size_t(j)]) {
                    taken[size_t(j)] = true;
                    places[i] = int(j);
                }
                break;
            }
        }
    }
    return places;
}

} // namespace

class TestRecordListModel : public QObject {
    Q_OBJECT

private slots:
    // The reset column states whether the update must be a model reset. A reset is expected for
    // 100 rows with 70 new, and for going to or from empty. No reset is expected for 50 of 100
    // new, for 3 of 3 new, or for empty to empty.
    void update_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<bool>("reset");

        QTest::newRow("same rows") << range(1, 5) << range(1, 5) << true << false;
        QTest::newRow("values changed") << range(1, 4) << QStringList{"1", "2*", "3*", "4"} << true << false;
        QTest::newRow("removed at the start") << range(1, 6) << range(3, 6) << true << false;
        QTest::newRow("removed in the middle")
            << range(1, 6) << QStringList{"1", "2", "5", "6"} << true << false;
        QTest::newRow("removed at the end") << range(1, 6) << range(1, 3) << true << false;
        QTest::newRow("removed here and there")
            << range(1, 8) << QStringList{"2", "3", "5", "8"} << true << false;
        QTest::newRow("inserted") << range(1, 3) << QStringList{"9", "1", "7", "8", "2", "3", "6"} << true
                                  << false;
        QTest::newRow("moved") << range(1, 6) << QStringList{"1", "5", "2", "3", "4", "6"} << true << false;
        QTest::newRow("moved to the end")
            << range(1, 5) << QStringList{"2", "3", "4", "5", "1"} << true << false;
        QTest::newRow("reversed") << range(1, 9) << QStringList{"9", "8", "7", "6", "5", "4", "3", "2", "1"}
                                  << true << false;
        QTest::newRow("moved, changed, removed and inserted")
            << range(1, 6) << QStringList{"6*", "7", "2", "1*", "4"} << true << false;
        QTest::newRow("a key twice") << QStringList{"1", "2", "2", "3"} << QStringList{"2*", "3", "2", "1"}
                                     << true << false;
        QTest::newRow("a key twice in the new list only")
            << QStringList{"1", "2"} << QStringList{"2", "1", "2", "1"} << true << false;
        QTest::newRow("rows without a key")
            << QStringList{"?a", "1", "?b", "2"} << QStringList{"?a", "2", "1", "?c"} << true << false;
        QTest::newRow("all gone, short list") << range(1, 3) << range(4, 6) << true << false;
        QTest::newRow("most rows new") << range(1, 100) << range(71, 170) << true << true;
        QTest::newRow("half the rows new") << range(1, 100) << range(51, 150) << true << false;
        QTest::newRow("to empty") << range(1, 3) << QStringList{} << true << true;
        QTest::newRow("from empty") << QStringList{} << range(1, 3) << true << true;
        QTest::newRow("empty to empty") << QStringList{} << QStringList{} << true << false;

        // A busy list: hundreds of rows reordered, some gone, some new, some changed.
        QStringList before = range(1, 400), after;
        // A fixed seed makes the shuffled row the same list on every run.
        std::mt19937 random(11);
        for (const QString& id : before) {
            // About one id in ten is dropped, and about one kept id in seven gets a changed text.
            if (random() % 10 == 0)
                continue;
            after.append(random() % 7 == 0 ? id + '*' : id);
        }
        for (int id = 401; id <= 440; ++id)
            after.insert(qsizetype(random() % (after.size() + 1)), QString::number(id));
        for (int i = 0; i < 150; ++i)
            after.move(qsizetype(random() % after.size()), qsizetype(random() % after.size()));
        QTest::newRow("shuffled") << before << after << true << false;

        QTest::newRow("keyless: same size")
            << QStringList{"?a", "?b", "?c"} << QStringList{"?a", "?x", "?c"} << false << false;
        QTest::newRow("keyless: longer")
            << QStringList{"?a", "?b"} << QStringList{"?a", "?b", "?c", "?d"} << false << false;
        QTest::newRow("keyless: shorter")
            << QStringList{"?a", "?b", "?c"} << QStringList{"?x"} << false << false;
        QTest::newRow("keyless: keys are not looked at")
            << QStringList{"1", "2"} << QStringList{"2", "1"} << false << false;
    }
    void update() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, keyed);
        QFETCH(bool, reset);
        const QList<Item> old = items(before);
        const QList<Item> next = items(after);

        ItemModel model(keyed);
        model.setRows(old);
        // The tester is attached after the first setRows, so it checks the signals of the update
        // under test. Fatal mode stops at the first inconsistency.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QList<QPersistentModelIndex> persistent;
        // A persistent index on every old row shows where each row ends up, or that it went away.
        for (int row = 0; row < model.count(); ++row)
            persistent.append(QPersistentModelIndex(model.index(row)));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&model, &RecordListModelBase::countChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

        model.setRows(next);

        QCOMPARE(model.rows(), next);
        QCOMPARE(model.count(), next.size());
        // countChanged fires once only when the number of rows changes. Equal sizes give none,
        // even if every row changed.
        QCOMPARE(counts.size(), old.size() == next.size() ? 0 : 1);
        QCOMPARE(resets.size(), reset ? 1 : 0);
        // An identical list must emit no row signals at all.
        if (old == next)
            QCOMPARE(changed.size() + inserted.size() + removed.size() + moved.size(), 0);
        for (int row = 0; row < model.count(); ++row)
            QCOMPARE(model.index(row).data(Qt::UserRole + 2).toString(), next[row].text);
        // A reset invalidates every persistent index, so the per-row places are not checked after
        // one.
        if (reset) {
            for (const QPersistentModelIndex& index : persistent)
                QVERIFY(!index.isValid());
            return;
        }

        // A kept row follows its record; only kept rows whose value changed say so.
        const QList<int> places = expectedPlaces(old, next, keyed);
        std::set<int> changedRows;
        for (qsizetype i = 0; i < old.size(); ++i) {
            // A row expected to go must have an invalid index. A kept row must now sit at its
            // expected place.
            QCOMPARE(persistent[i].isValid(), places[i] >= 0);
            if (places[i] < 0)
                continue;
            QCOMPARE(persistent[i].row(), places[i]);
            if (!(old[i] == next[places[i]]))
                changedRows.insert(places[i]);
        }
        std::set<int> reported;
        // Each dataChanged covers rows from its top-left row to its bottom-right row. The set
        // comparison demands exactly the changed kept rows, with no unchanged row and no inserted
        // row reported.
        for (const QList<QVariant>& args : changed) {
            for (int row = args[0].toModelIndex().row(); row <= args[1].toModelIndex().row(); ++row)
                reported.insert(row);
        }
        QCOMPARE(reported, changedRows);
    }

    // Several updates in a row, each from the rows the one before left.
    void updatesInARow() {
        // Each of the 20 rounds removes up to four rows, inserts four fresh ids counting up from
        // 31, and makes six random moves. Keys are never reused, and the tester checks every step.
        ItemModel model(true);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        std::mt19937 random(5);
        QStringList specs = range(1, 30);
        int nextId = 31;
        for (int round = 0; round < 20; ++round) {
            // The emptiness check keeps the modulo below from dividing by zero.
            for (int i = 0; i < 4 && !specs.isEmpty(); ++i)
                specs.removeAt(qsizetype(random() % specs.size()));
            for (int i = 0; i < 4; ++i)
                specs.insert(qsizetype(random() % (specs.size() + 1)), QString::number(nextId++));
            for (int i = 0; i < 6; ++i)
                specs.move(qsizetype(random() % specs.size()), qsizetype(random() % specs.size()));
            const QList<Item> next = items(specs);
            model.setRows(next);
            QCOMPARE(model.rows(), next);
        }
    }

    void rolesComeFromTheTable() {
        ItemModel model(true);
        model.setRows(items({"4", "?x"}));
        const QHash<int, QByteArray> names = model.roleNames();
        // roleNames holds only the three table roles, not DisplayRole.
        QCOMPARE(names.size(), 3);
        QCOMPARE(names.value(Qt::UserRole + 1), "itemId");
        QCOMPARE(names.value(Qt::UserRole + 2), "text");
        QCOMPARE(names.value(Qt::UserRole + 3), "note");

        QCOMPARE(model.index(0).data(Qt::UserRole + 1).toLongLong(), 4);
        // A row with no id gives an invalid variant for itemId, not zero.
        QVERIFY(!model.index(1).data(Qt::UserRole + 1).isValid());
        QCOMPARE(model.index(1).data(Qt::DisplayRole).toString(), "x");
        QCOMPARE(model.index(1).data(Qt::UserRole + 3).toString(), "note 1");
        // Roles outside the table, and rows that are not there, give nothing.
        QVERIFY(!model.index(0).data(Qt::UserRole + 4).isValid());
        QVERIFY(!model.index(0).data(Qt::UserRole).isValid());
        QVERIFY(!model.index(0).data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(model.index(2), Qt::UserRole + 2).isValid());
        // The row count is also readable as the count property.
        QCOMPARE(model.property("count").toInt(), 2);
    }

    // resetRows resets even when the rows are equal, but countChanged still fires only when the
    // count moves: 3 to 3 gives none, 3 to 0 gives one.
    void resetRowsMakesEveryRowAgain() {
        ItemModel model(true);
        model.setRows(items(range(1, 3)));
        const QPersistentModelIndex first(model.index(0));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &RecordListModelBase::countChanged);
        model.resetRows(items(range(1, 3)));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(counts.size(), 0);
        QVERIFY(!first.isValid());
        model.resetRows({});
        QCOMPARE(counts.size(), 1);
        QCOMPARE(model.count(), 0);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestRecordListModel)
#include "tst_record_list_model.moc"
