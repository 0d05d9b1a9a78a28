# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# cmake -DROOT=DIR -DVERSION=X.YY -P check_doc_versions.cmake: fails unless every version of
# Tavrel that a document writes (tavrel-1.00-setup.exe, tavrel_1.00_amd64.deb, "Tavrel 1.00") is
# the one project() gives, so that a release's documents name its own files.
file(GLOB pages "${ROOT}/*.md" "${ROOT}/docs/*.md" "${ROOT}/tests/README.md"
     "${ROOT}/packaging/windows/README.txt.in")
set(wrong "")
set(seen 0)
foreach(page IN LISTS pages)
    file(READ "${page}" text)
    # A version is two decimals (project()'s form): "tavrel-eval 2.5 3" is an example, not one.
    string(REGEX MATCHALL "[Tt]avrel(-eval)?[-_ ][0-9]+\\.[0-9][0-9][^0-9]" found "${text}")
    foreach(each IN LISTS found)
        math(EXPR seen "${seen} + 1")
        string(REGEX REPLACE "^.*[-_ ]([0-9.]+).$" "\\1" version "${each}")
        if(NOT version STREQUAL VERSION)
            file(RELATIVE_PATH name "${ROOT}" "${page}")
            string(REGEX REPLACE ".$" "" shown "${each}")
            string(APPEND wrong "  ${name}: ${shown}\n")
        endif()
    endforeach()
endforeach()
if(wrong)
    message(FATAL_ERROR "documents name another version than project()'s ${VERSION}:\n${wrong}")
endif()
if(seen EQUAL 0)
    message(FATAL_ERROR "no document names a version: the pattern no longer matches them")
endif()
message(STATUS "${seen} versions in the documents, all ${VERSION}")
