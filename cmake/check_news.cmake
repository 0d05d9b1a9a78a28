# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# cmake -DNEWS=FILE -DVERSION=X.YY -P check_news.cmake: fails unless the changelog's top entry is
# for VERSION, the one project() gives, so that the package's changelog, the release's date (taken
# from that entry) and the release's file names cannot disagree.
file(STRINGS "${NEWS}" top LIMIT_COUNT 1)
if(NOT top MATCHES "^tavrel \\(([^)]*)\\)")
    message(FATAL_ERROR "NEWS does not start with an entry: ${top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "NEWS's top entry is ${CMAKE_MATCH_1}, project(VERSION) is ${VERSION}")
endif()
