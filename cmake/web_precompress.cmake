# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# cmake -DSITE=DIR -P web_precompress.cmake: writes NAME.gz beside each text file of the site (the
# HTML, styles, scripts, module, manifest and drawing), for servers that send a precompressed copy
# to browsers that take gzip (nginx's gzip_static). gzip -n stores no name or time, so the same
# file always gives the same bytes.
file(GLOB texts "${SITE}/*.html" "${SITE}/*.css" "${SITE}/*.js" "${SITE}/*.wasm"
     "${SITE}/*.webmanifest" "${SITE}/*.svg" "${SITE}/*.txt")
foreach(text IN LISTS texts)
    execute_process(COMMAND gzip -9 -n -c "${text}" OUTPUT_FILE "${text}.gz"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip could not compress ${text}")
    endif()
endforeach()
