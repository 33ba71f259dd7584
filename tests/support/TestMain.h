#pragma once

#include <QStringList>
#include <QTest>

// The test files of one directory are linked into one program (fewer links, one build of the
// moc glue). Each file registers its entry under its file name; the program runs the entry named by
// its first argument, so every file stays one CTest test in a process of its own.
namespace zorvan::test {

using TestEntry = int (*)(int argc, char** argv);

// Returns true so that it can initialise a namespace-scope constant.
bool registerTest(const char* sourceFile, TestEntry entry);
// Runs the entry named by argv[1] with the rest of the arguments; lists the entries without one.
int runRegisteredTest(int argc, char** argv);
// The arguments that start this same test again in a child process, followed by extra.
QStringList selfArguments(const QStringList& extra = {});

} // namespace zorvan::test

#define ZORVAN_TEST_REGISTER(entry)                                                                          \
    namespace {                                                                                              \
    [[maybe_unused]] const bool zorvanTestRegistered = ::zorvan::test::registerTest(__FILE__, entry);        \
    }

// The entries below do what QtTest's QTEST_*_MAIN do, as a registered function instead of main().
#define ZORVAN_TEST_ENTRY(TestObject, ...)                                                                   \
    namespace {                                                                                              \
    int zorvanTestEntry(int argc, char** argv) {                                                             \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    }                                                                                                        \
    ZORVAN_TEST_REGISTER(zorvanTestEntry)

#define ZORVAN_TEST_MAIN(TestObject) ZORVAN_TEST_ENTRY(TestObject, QTEST_QAPP_SETUP(QGuiApplication))
#define ZORVAN_TEST_GUILESS_MAIN(TestObject) ZORVAN_TEST_ENTRY(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define ZORVAN_TEST_APPLESS_MAIN(TestObject) ZORVAN_TEST_ENTRY(TestObject)
