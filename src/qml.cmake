# QML modules, one per area, and the `zorvan` executable.
#
# A new area: create its directory with a CMakeLists.txt that calls zorvan_add_qml_module(), then add
# one zorvan_add_qml_area() line below. Everything else (plugin imports, linking into the app, the tests
# and the screenshot tool) follows from the list.
find_package(Qt6 6.4 REQUIRED COMPONENTS Quick QuickControls2)

set(ZORVAN_QML_OUTPUT_DIR ${CMAKE_BINARY_DIR}/qml CACHE INTERNAL "")
set(QT_QML_OUTPUT_DIRECTORY ${ZORVAN_QML_OUTPUT_DIR})
set_property(GLOBAL PROPERTY ZORVAN_QML_TARGETS "")
set_property(GLOBAL PROPERTY ZORVAN_QML_PLUGIN_CLASSES "")

# zorvan_add_qml_module(<target> URI <Dotted.Uri> [RESOURCES files...] [DEPENDS targets...]
#                       [SOURCE_DIRS dirs...])
# Every *.qml, *.cpp and *.h beside the calling CMakeLists.txt belongs to the module, and the *.cpp and
# *.h of each SOURCE_DIRS folder (relative to it).
function(zorvan_add_qml_module target)
    cmake_parse_arguments(ARG "" "URI" "RESOURCES;DEPENDS;SOURCE_DIRS" ${ARGN})
    file(GLOB _qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
    set(_patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(_dir IN LISTS ARG_SOURCE_DIRS)
        list(APPEND _patterns ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.h)
    endforeach()
    file(GLOB _cpp CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${_patterns})
    list(REMOVE_ITEM _cpp main.cpp)
    string(REPLACE "." "/" _uri_path ${ARG_URI})
    string(REPLACE "." "_" _class ${ARG_URI})
    set(_class "${_class}Plugin")

    # What the module's C++ types derive from and what its QML builds on, so that qmllint and the QML
    # compiler resolve them.
    set(_dependencies QtQuick)
    if(NOT ARG_URI STREQUAL "Zorvan.Widgets")
        list(APPEND _dependencies Zorvan.Widgets)
    endif()

    qt_add_library(${target} STATIC)
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        OUTPUT_DIRECTORY ${ZORVAN_QML_OUTPUT_DIR}/${_uri_path}
        CLASS_NAME ${_class}
        QML_FILES ${_qml}
        SOURCES ${_cpp}
        RESOURCES ${ARG_RESOURCES}
        DEPENDENCIES ${_dependencies}
        NO_PLUGIN_OPTIONAL)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    foreach(_dir IN LISTS ARG_SOURCE_DIRS) # the type registrations include headers by their bare name
        target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${_dir})
    endforeach()
    target_link_libraries(${target} PUBLIC
        zorvan_features zorvan_core Qt6::Quick Qt6::QuickControls2 QCoro6::Qml ${ARG_DEPENDS})
    zorvan_precompile_headers(${target} qml)
    zorvan_group_qml_cache(${target})
    zorvan_unity_sources(${target})

    set_property(GLOBAL APPEND PROPERTY ZORVAN_QML_TARGETS ${target})
    set_property(GLOBAL APPEND PROPERTY ZORVAN_QML_PLUGIN_CLASSES ${_class})
endfunction()

# ZORVAN_UNITY_QML: the C++ that qmlcachegen writes for the module's QML files, in batches of eight.
function(zorvan_group_qml_cache target)
    if(NOT ZORVAN_UNITY_QML)
        return()
    endif()
    get_target_property(_sources ${target} SOURCES)
    list(FILTER _sources INCLUDE REGEX "/\\.rcc/qmlcache/${target}_.*_(qml|js|mjs)\\.cpp$")
    zorvan_unity_groups(${target} qmlcache 8 ${_sources})
endfunction()

# The resource, QML cache and plugin-import libraries that qt_add_qml_module adds beside each module
# hold no Q_OBJECT: AUTOMOC there would only scan and compile an empty file for each of them.
macro(zorvan_add_qml_area dir)
    add_subdirectory(${dir})
    get_property(_area_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_area_target IN LISTS _area_targets)
        if(_area_target MATCHES "(_resources_[0-9]+|_qmlcache|plugin_init)$")
            set_target_properties(${_area_target} PROPERTIES AUTOMOC OFF)
        endif()
    endforeach()
endmacro()

zorvan_add_qml_area(shared/widgets)            # Zorvan.Widgets: theme, shared elements and controls,
                                               # with the C++/QML bridges and the page frame
zorvan_add_qml_area(features/auth/presentation)  # Zorvan.Auth: sign-in
zorvan_add_qml_area(features/legal/presentation) # Zorvan.Legal: the three documents
zorvan_add_qml_area(features/home/presentation)          # Zorvan.Home: home page
zorvan_add_qml_area(features/access/presentation)        # Zorvan.Access: connection and locations
zorvan_add_qml_area(features/logs/presentation)          # Zorvan.Logs: connection log
zorvan_add_qml_area(features/split_tunnel/presentation)  # Zorvan.SplitTunnel: split tunnelling
zorvan_add_qml_area(features/subscription/presentation)  # Zorvan.Subscription: subscription and payment
zorvan_add_qml_area(features/devices/presentation)       # Zorvan.Devices: VPN devices
zorvan_add_qml_area(features/sessions/presentation)      # Zorvan.Sessions: login sessions
zorvan_add_qml_area(features/admin/presentation)         # Zorvan.Admin: administration panel
zorvan_add_qml_area(features/profile/presentation)       # Zorvan.Profile: profile
zorvan_add_qml_area(features/settings/presentation)      # Zorvan.Settings: settings
zorvan_add_qml_area(features/support/presentation)       # Zorvan.Support: support tickets
zorvan_add_qml_area(app)                       # Zorvan.App: root, router, shell, splash

# zorvan_qml: every module with its plugin, and ZorvanQmlPlugins.h that imports the static plugins.
get_property(_targets GLOBAL PROPERTY ZORVAN_QML_TARGETS)
get_property(_classes GLOBAL PROPERTY ZORVAN_QML_PLUGIN_CLASSES)
set(_imports "#pragma once\n\n// Generated by src/qml.cmake: the static QML plugins of the program.\n#include <QtQml/qqmlextensionplugin.h>\n\n")
foreach(_class IN LISTS _classes)
    string(APPEND _imports "Q_IMPORT_QML_PLUGIN(${_class})\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/ZorvanQmlPlugins.h CONTENT "${_imports}")

add_library(zorvan_qml INTERFACE)
foreach(_target IN LISTS _targets)
    target_link_libraries(zorvan_qml INTERFACE ${_target} ${_target}plugin)
endforeach()
target_include_directories(zorvan_qml INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/generated)

qt_add_executable(zorvan app/main.cpp)
target_link_libraries(zorvan PRIVATE zorvan_qml)
set_target_properties(zorvan PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
