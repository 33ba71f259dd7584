# How the project is compiled and linked: compiler cache, linker, debug info, sanitizers and
# precompiled headers. Included by the top-level CMakeLists.txt before any target exists.
include_guard(GLOBAL)

# The build-speed options below are on by default (each does nothing where its tool is missing);
# switching one in a build folder that exists means one full rebuild there. With ccache and precompiled headers, ccache needs
# CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime to keep those
# compiles (scripts/lib/configure.sh exports it).

# Every test executable links the whole program statically, so links are a large part of a build;
# lld is the quicker linker.
option(ZORVAN_LLD "Link with lld when it is installed" ON)
find_program(ZORVAN_LLD_PROGRAM ld.lld)
if(ZORVAN_LLD AND ZORVAN_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
endif()

# Debug info goes to .dwo files beside the objects instead of through the linker.
option(ZORVAN_SPLIT_DWARF "Keep debug info out of the link (-gsplit-dwarf)" ON)
if(ZORVAN_SPLIT_DWARF)
    add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CONFIG:Debug,RelWithDebInfo>>:-gsplit-dwarf>)
endif()

# scripts/test --sanitize: AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer,
# every UB finding fatal. -O1 keeps the instrumented tests quick; line tables (-g1) are all the
# reports need and keep the compile light; frame pointers keep the stacks of the reports whole.
option(ZORVAN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZORVAN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer -O1 -g1)
    add_link_options(-fsanitize=address,undefined)
    # Every test links the whole program, and the sanitizers' per-check data makes each executable
    # about 110 MB, a third of it dynamic relocations: without PIE those are resolved at link time.
    # The code stays position independent, as Qt requires.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# The C++ that qmlcachegen writes for each QML file spends most of its compile time on the same Qt
# headers and sits in a namespace of its own: zorvan_group_qml_cache (src/qml.cmake) compiles it in
# batches of eight per module. Hand-written sources are never batched.
option(ZORVAN_UNITY_QML "Compile the qmlcachegen output in batches" ON)

# Precompiled headers: the Qt, QCoro and JSON headers that nearly every file includes. One header
# is compiled per kind of target and reused by every target of that kind (same compile flags).
option(ZORVAN_PCH "Precompile the Qt, QCoro and JSON headers" ON)
set(_zorvan_pch_core
    <optional> <memory> <functional> <vector> <chrono>
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QPointer> <QtCore/QDateTime> <QtCore/QUrl> <QtCore/QVariant> <QtCore/QTimer>
    <QtCore/QFuture> <QtCore/QPromise>
    <QtNetwork/QNetworkAccessManager> <QtNetwork/QNetworkReply>
    <QCoroTask> <QCoroFuture> <nlohmann/json.hpp>)
set(_zorvan_pch_qml ${_zorvan_pch_core}
    <QtCore/QAbstractListModel> <QtQml/qqmlregistration.h> <QtQml/QQmlEngine> <QtQml/qqmlprivate.h>
    <QtQuick/QQuickItem>)
set(ZORVAN_PCH_HEADERS_core ${_zorvan_pch_core} CACHE INTERNAL "")
set(ZORVAN_PCH_HEADERS_qml ${_zorvan_pch_qml} CACHE INTERNAL "")
set(ZORVAN_PCH_HEADERS_test ${_zorvan_pch_qml} <QtTest/QTest> <QtTest/QSignalSpy> CACHE INTERNAL "")
set(ZORVAN_PCH_HEADERS_demo
    <optional> <memory> <functional> <vector>
    <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QDateTime> <QtCore/QUrl>
    <QtNetwork/QTcpServer> <QtNetwork/QTcpSocket> <nlohmann/json.hpp>
    CACHE INTERNAL "")

# zorvan_precompile_headers(<target> <kind>): kind is core, qml, test or demo. The first target of a
# kind compiles the header; the others reuse it. Targets whose flags differ (another binary dir
# changes the QtTest defines) name their own kind, e.g. "test:ui".
function(zorvan_precompile_headers target kind)
    if(NOT ZORVAN_PCH)
        return()
    endif()
    # AUTOMOC's mocs_compilation.cpp is empty for most targets (a test includes its own .moc), and
    # loading a 200 MB precompiled header costs an empty file 2 to 8 s.
    get_target_property(_binary_dir ${target} BINARY_DIR)
    set_source_files_properties(${_binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    string(REGEX REPLACE ":.*" "" _headers_kind ${kind})
    get_property(_donor GLOBAL PROPERTY ZORVAN_PCH_DONOR_${kind})
    if(_donor)
        target_precompile_headers(${target} REUSE_FROM ${_donor})
    else()
        target_precompile_headers(${target} PRIVATE ${ZORVAN_PCH_HEADERS_${_headers_kind}})
        set_property(GLOBAL PROPERTY ZORVAN_PCH_DONOR_${kind} ${target})
    endif()
endfunction()
