# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) in the Debian package's staging folder, after the install
# and before packing: the manual pages compressed, as Debian's policy wants them in a package,
# without a name or time in the gzip header (-n), so that the package builds the same each time.
# A plain install leaves them as they are, for a distribution to compress its own way.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man[1-9]/*.[1-9]")
foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip could not compress ${page}")
    endif()
endforeach()
if(NOT pages)
    message(FATAL_ERROR "no manual page in ${CPACK_TEMPORARY_INSTALL_DIRECTORY} to compress")
endif()
