/*
 * Checks the three legal texts the app shows: each document's title, its effective date, its
 * numbered section headings in order, and the shape of every section body. The second test reads
 * the same data the way QML does, through gadget properties. The `sections` property must yield a
 * QVariantList whose elements are LegalDocumentSection gadgets with readable title and body, and
 * effectiveDate must read back as a string.
 */
#include "features/legal/application/LegalDocuments.h"

#include <QMetaProperty>
#include <QRegularExpression>
#include <QTest>

using namespace zorvan;

class TestLegalDocuments : public QObject {
    Q_OBJECT
private slots:
    void documents_data() {
        // LegalDocument is used as a column type, so it must be a registered metatype that
        // QVariant can copy.
        QTest::addColumn<LegalDocument>("document");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headings");

        // QCOMPARE on the heading lists checks both count and order, so inserting, removing or
        // reordering a section fails here.
        QTest::newRow("privacy") << privacyPolicy() << "Политика конфиденциальности"
                                 << QStringList{
                                        "1. Общие положения",       "2. Какие данные мы можем обрабатывать",
                                        "3. Цели обработки данных", "4. Передача и хранение данных",
                                        "5. Права пользователя",    "6. Безопасность",
                                        "7. Изменения политики"};
        QTest::newRow("refund") << refundPolicy() << "Политика возвратов"
                                << QStringList{"1. Общий принцип", "2. Возможные исключения",
                                               "3. Как подать обращение", "4. Сроки и формат решения"};
        QTest::newRow("user agreement")
            << userAgreement() << "Пользовательское соглашение"
            << QStringList{
                   "1. Предмет соглашения",        "2. Учётная запись и вход",         "3. Подписка и доступ",
                   "4. Ограничения использования", "5. Поддержка и изменения сервиса", "6. Ответственность",
                   "7. Заключительные положения"};
    }

    void documents() {
        QFETCH(LegalDocument, document);
        QFETCH(QString, title);
        QFETCH(QStringList, headings);

        QCOMPARE(document.title, title);
        // All three documents are expected to carry the same effective date, compared as literal
        // text.
        QCOMPARE(document.effectiveDate, QStringLiteral("11.03.2026"));

        QStringList actualHeadings;
        for (const LegalDocumentSection& section : document.sections)
            actualHeadings << section.title;
        QCOMPARE(actualHeadings, headings);

        // Each body is drawn as one paragraph of selectable text.
        static const QRegularExpression lineBreak(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}]"));
        for (const LegalDocumentSection& section : document.sections) {
            const QString& body = section.body;
            // Each check reports the failing section's title, so one bad body among many is easy
            // to find.
            QVERIFY2(!body.trimmed().isEmpty(), qPrintable(section.title));
            // The pattern matches \n, \r, U+2028 and U+2029, since any of them would break the
            // body into several lines.
            QVERIFY2(!body.contains(lineBreak), qPrintable(section.title));
            // Equality with its trimmed form rules out whitespace at either end.
            QVERIFY2(body == body.trimmed(), qPrintable(section.title));
            // A double space is rejected as well, so bodies cannot be aligned or padded with
            // spaces.
            QVERIFY2(!body.contains(QStringLiteral("  ")), qPrintable(section.title));
            QVERIFY2(body.endsWith(u'.'), qPrintable(section.title));
        }
    }

    // QML reaches the sections only through the gadget's meta-object, never through the C++ list.
    void sectionsAsSeenThroughMetaObject() {
        const LegalDocument document = userAgreement();
        const QMetaObject& meta = LegalDocument::staticMetaObject;
        // indexOfProperty returns −1 for a name the gadget does not declare, hence the check
        // before property(index).
        const int index = meta.indexOfProperty("sections");
        QVERIFY(index >= 0);
        // The property is read on the gadget's address, the way the QML engine reaches it, and
        // converted to a list.
        const QVariantList list = meta.property(index).readOnGadget(&document).toList();
        QCOMPARE(list.size(), document.sections.size());

        const QMetaObject& sectionMeta = LegalDocumentSection::staticMetaObject;
        const QMetaProperty titleProperty = sectionMeta.property(sectionMeta.indexOfProperty("title"));
        const QMetaProperty bodyProperty = sectionMeta.property(sectionMeta.indexOfProperty("body"));
        for (int i = 0; i < list.size(); ++i) {
            // Each element must carry LegalDocumentSection's own meta-object, so QML sees a gadget
            // rather than a map or an opaque value.
            QVERIFY(list[i].metaType().metaObject() == &sectionMeta);
            // constData points at the gadget stored inside the variant; readOnGadget reads title
            // from it with no copy back to C++ types.
            QCOMPARE(titleProperty.readOnGadget(list[i].constData()).toString(), document.sections[i].title);
            QCOMPARE(bodyProperty.readOnGadget(list[i].constData()).toString(), document.sections[i].body);
        }

        // effectiveDate is also read through the meta-object, not the field, to prove it is
        // exposed as a property.
        const QMetaProperty dateProperty = meta.property(meta.indexOfProperty("effectiveDate"));
        QCOMPARE(dateProperty.readOnGadget(&document).toString(), QStringLiteral("11.03.2026"));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestLegalDocuments)
#include "tst_legal_documents.moc"
