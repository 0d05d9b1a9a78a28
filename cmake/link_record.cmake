# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# tavrel_link_record(TARGET): the linker writes, beside TARGET's build files, a map of every
# input it took (TARGET.map): the record of what a shipped program carries of the toolchain's
# libraries, which the notices and bills of materials are made from. A stripped program keeps
# no such record itself. The map changes nothing in the program.
function(tavrel_link_record target)
    set(map "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
    target_link_options(${target} PRIVATE "LINKER:-Map=${map}")
    set_property(TARGET ${target} PROPERTY TAVREL_LINK_RECORD "${map}")
    set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES "${map}")
endfunction()

# tavrel_notices(OUTPUT KIND TARGET...): OUTPUT, the THIRD-PARTY-NOTICES.txt of a download of KIND
# (portable, setup or web; packaging/notices/notices.py), from the link records of the TARGETs
# it carries. The build stops where a program links a library that the notices do not name.
function(tavrel_notices output kind)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(maps)
    foreach(target IN LISTS ARGN)
        list(APPEND maps "$<TARGET_PROPERTY:${target},TAVREL_LINK_RECORD>")
    endforeach()
    set(notices "${PROJECT_SOURCE_DIR}/packaging/notices")
    add_custom_command(OUTPUT "${output}"
        COMMAND "${Python3_EXECUTABLE}" "${notices}/notices.py" text ${kind} "${PROJECT_VERSION}"
                "${output}" ${maps}
        DEPENDS ${ARGN} "${notices}/notices.py" "${notices}/components.json"
        COMMENT "Listing what the ${kind} download carries of others' code"
        VERBATIM)
endfunction()
