# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# tavrel_icon_files(VARIABLE desktop|web): the icon files of window/icon_files.h that the Linux
# desktop or the web page takes, each as NAME:SIZE (0 for the scalable one), in the table's order.
# The table is C++ for make-icons and make-page; read here by its lines' form, one entry a line.
function(tavrel_icon_files variable where)
    set(table "${PROJECT_SOURCE_DIR}/window/icon_files.h")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
    file(STRINGS "${table}" lines REGEX "^ *\\{\"[^\"]+\", [0-9]+, (true|false), Taker::[A-Za-z]+\\},$")
    set(found)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^ *\\{\"([^\"]+)\", ([0-9]+), [a-z]+, Taker::([A-Za-z]+)\\},$"
                             "\\1;\\2;\\3" fields "${line}")
        list(GET fields 0 name)
        list(GET fields 1 size)
        list(GET fields 2 taker)
        if(where STREQUAL "desktop" AND taker MATCHES "^Desktop")
            list(APPEND found "${name}:${size}")
        elseif(where STREQUAL "web" AND NOT taker STREQUAL "Desktop")
            list(APPEND found "${name}:${size}")
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "window/icon_files.h: no ${where} icons read; has the table's form changed?")
    endif()
    set(${variable} "${found}" PARENT_SCOPE)
endfunction()

# tavrel_windows_icon(VARIABLE): the Windows icon of window/icon_files.h, as its path in the source.
function(tavrel_windows_icon variable)
    set(table "${PROJECT_SOURCE_DIR}/window/icon_files.h")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
    file(STRINGS "${table}" line REGEX "^inline constexpr std::string_view kWindowsIcon = \"[^\"]+\";$")
    if(NOT line MATCHES "\"([^\"]+)\"")
        message(FATAL_ERROR "window/icon_files.h: no Windows icon read; has the table's form changed?")
    endif()
    set(${variable} "${PROJECT_SOURCE_DIR}/packaging/icons/${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
