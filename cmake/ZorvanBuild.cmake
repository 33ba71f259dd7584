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
# batches of eight per module. (The hand-written sources: ZORVAN_UNITY below.)
option(ZORVAN_UNITY_QML "Compile the qmlcachegen output in batches" ON)

# Hand-written sources compiled in batches (CMake unity builds): most of a file's compile time is
# instantiating the same JSON, coroutine and Qt templates that its neighbours instantiate too; a batch
# does that once. Measured on zorvan_core: 129 s of CPU alone, 49 s in batches of eight. Files of one
# batch share one translation unit: names at file scope (anonymous namespaces included) must differ
# between the files of a library. A change to one file recompiles its batch.
option(ZORVAN_UNITY "Compile the hand-written sources of each library in batches" ON)
set(ZORVAN_UNITY_BATCH_SIZE 8 CACHE STRING "Hand-written sources per batch")

# zorvan_unity_sources(<target> [<batch size>]): the target's own .cpp files (not the generated
# ones) in batches; files that already belong to a group (qmlcachegen's output) keep it.
function(zorvan_unity_sources target)
    if(NOT ZORVAN_UNITY)
        return()
    endif()
    set(_size ${ZORVAN_UNITY_BATCH_SIZE})
    if(ARGC GREATER 1)
        set(_size ${ARGV1})
    endif()
    get_target_property(_sources ${target} SOURCES)
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    list(FILTER _sources EXCLUDE REGEX "(/\\.rcc/|_autogen/|/\\.qt/|^${CMAKE_BINARY_DIR})")
    list(SORT _sources)
    zorvan_unity_groups(${target} src ${_size} ${_sources})
endfunction()

# zorvan_unity_groups(<target> <prefix> <size> <sources...>): the sources in groups of <size>, named
# <prefix>0, <prefix>1, ...; the target compiles each group as one translation unit.
function(zorvan_unity_groups target prefix size)
    set(_index 0)
    foreach(_source IN LISTS ARGN)
        math(EXPR _group "${_index} / ${size}")
        set_source_files_properties(${_source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${prefix}${_group})
        math(EXPR _index "${_index} + 1")
    endforeach()
    if(ARGN)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    endif()
endfunction()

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
    # A test program's AUTOMOC mocs_compilation.cpp is empty (each test includes its own .moc), and
    # loading a 200 MB precompiled header costs an empty file 2 to 8 s. A library's holds the moc
    # code of its classes, which the header makes about twice as quick to compile.
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
        get_target_property(_binary_dir ${target} BINARY_DIR)
        set_source_files_properties(${_binary_dir}/${target}_autogen/mocs_compilation.cpp
            TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    string(REGEX REPLACE ":.*" "" _headers_kind ${kind})
    get_property(_donor GLOBAL PROPERTY ZORVAN_PCH_DONOR_${kind})
    if(_donor)
        target_precompile_headers(${target} REUSE_FROM ${_donor})
    else()
        target_precompile_headers(${target} PRIVATE ${ZORVAN_PCH_HEADERS_${_headers_kind}})
        set_property(GLOBAL PROPERTY ZORVAN_PCH_DONOR_${kind} ${target})
    endif()
endfunction()
