# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# tavrel_windows_resources(TARGET NAME name DESCRIPTION text MANIFEST file [ICON file]): gives a
# Windows program its version resource (the project's version, the copyright line), its manifest
# and, where given, its icon, all from one template.
function(tavrel_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 RC "" "NAME;DESCRIPTION;MANIFEST;ICON" "")
    if(RC_ICON)
        # The first icon is the one Explorer shows for the file.
        set(RC_ICON "1 ICON \"${RC_ICON}\"")
    endif()
    # A manifest may be a template (the window's title in its description).
    set(manifest "${CMAKE_CURRENT_BINARY_DIR}/${RC_NAME}.manifest")
    configure_file("${RC_MANIFEST}" "${manifest}" @ONLY)
    set(RC_MANIFEST "${manifest}")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${RC_NAME}.rc")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/resources.rc.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
endfunction()
