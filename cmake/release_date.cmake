# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# The release's date from NEWS's top entry's trailer (" -- NAME <MAIL>  Sun, 13 Dec 2026 ..."), as
# TAVREL_RELEASE_DATE (2026-12-13, for AppStream), TAVREL_RELEASE_MONTH (December 2026, for the
# manual pages) and TAVREL_RELEASE_YEAR (the copyright lines). scripts/release.sh takes its
# SOURCE_DATE_EPOCH from the same line.
file(STRINGS "${PROJECT_SOURCE_DIR}/NEWS" trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "NEWS's top entry has no date in its trailer: ${trailer}")
endif()
set(day "${CMAKE_MATCH_1}")
set(abbreviation "${CMAKE_MATCH_2}")
set(TAVREL_RELEASE_YEAR "${CMAKE_MATCH_3}")
set(months January February March April May June July August September October November December)
set(number 0)
foreach(month IN LISTS months)
    math(EXPR number "${number} + 1")
    string(SUBSTRING "${month}" 0 3 short)
    if(short STREQUAL abbreviation)
        set(TAVREL_RELEASE_MONTH "${month} ${TAVREL_RELEASE_YEAR}")
        string(LENGTH "${number}" digits)
        if(digits EQUAL 1)
            set(number "0${number}")
        endif()
        string(LENGTH "${day}" digits)
        if(digits EQUAL 1)
            set(day "0${day}")
        endif()
        set(TAVREL_RELEASE_DATE "${TAVREL_RELEASE_YEAR}-${number}-${day}")
        break()
    endif()
endforeach()
if(NOT TAVREL_RELEASE_DATE)
    message(FATAL_ERROR "NEWS's top entry: no month called ${abbreviation}")
endif()
