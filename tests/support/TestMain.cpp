/*
 * Keeps a name-to-entry table filled by registerTest and starts the one entry named by the first
 * argument, passing the remaining arguments to QtTest; selfArguments lets a test rebuild the
 * arguments that select it.
 */
#include "TestMain.h"

#include <QFileInfo>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zorvan::test {
namespace {

std::map<std::string, TestEntry>& registry() {
    static std::map<std::string, TestEntry> entries;
    return entries;
}

QString& currentName() {
    static QString name;
    return name;
}

} // namespace

bool registerTest(const char* sourceFile, TestEntry entry) {
    // The name is the source file's complete base name, e.g. "tests/unit/SessionTest.cpp" gives
    // "SessionTest"; a second file with that name aborts the program.
    const std::string name = QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName().toStdString();
    if (!registry().emplace(name, entry).second) {
        std::fprintf(stderr, "two test files are named %s\n", name.c_str());
        std::abort();
    }
    return true;
}

int runRegisteredTest(int argc, char** argv) {
    const auto found = argc > 1 ? registry().find(argv[1]) : registry().end();
    if (found == registry().end()) {
        std::fprintf(stderr, "usage: %s TEST [QtTest arguments]\ntests:\n", argc > 0 ? argv[0] : "tests");
        for (const auto& [name, entry] : registry())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    currentName() = QString::fromStdString(found->first);
    // QtTest sees the program name followed by its own arguments.
    std::vector<char*> arguments{argv[0]};
    // Drops the test name: "tests SessionTest -v2" becomes "tests -v2", which argc - 1 = 2 counts
    // without the trailing nullptr.
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}

QStringList selfArguments(const QStringList& extra) {
    return QStringList{currentName()} + extra;
}

} // namespace zorvan::test
