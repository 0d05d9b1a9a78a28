# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# cmake -DPLAIN=DIR -DSITE=DIR -DTEMPLATE=sw.js.in -P web_site.cmake: makes the site to serve in
# SITE from the page's files in PLAIN. The page's module, its facts, its styles and the rules
# carry the start of their content's SHA-256 in their names (tavrel.3f2a0c19be.js), and the
# files that name them are rewritten to match: a browser's or a proxy's stale copy can never pass
# for a new release's file, and a server may let them be cached for a year. index.html, the
# service worker, the manifest and the icons keep their names, which must be asked for anew.
# Then the service worker (web_service_worker.cmake) and the precompressed copies
# (web_precompress.cmake).
file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}")

# hashed(NAME VARIABLE CONTENT): writes CONTENT into SITE under NAME with its hash, and sets
# VARIABLE to that name.
function(hashed name variable content)
    string(SHA256 sum "${content}")
    string(SUBSTRING "${sum}" 0 10 sum)
    string(REGEX REPLACE "^([^.]+)\\.(.*)$" "\\1.${sum}.\\2" named "${name}")
    file(WRITE "${SITE}/${named}" "${content}")
    set(${variable} "${named}" PARENT_SCOPE)
endfunction()

# replaced(TEXT_VARIABLE FROM TO WHERE): FROM must be in the text: a renamed reference that is not
# found would leave the page asking for a file the site no longer has.
function(replaced variable from to where)
    string(FIND "${${variable}}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "web_site.cmake: ${where} no longer says ${from}")
    endif()
    string(REPLACE "${from}" "${to}" text "${${variable}}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The wasm is binary: copied, then renamed by its file's hash.
file(SHA256 "${PLAIN}/tavrel.wasm" sum)
string(SUBSTRING "${sum}" 0 10 sum)
set(wasm "tavrel.${sum}.wasm")
file(COPY_FILE "${PLAIN}/tavrel.wasm" "${SITE}/${wasm}")
foreach(name facts.js tavrel.css layout.css)
    file(READ "${PLAIN}/${name}" content)
    hashed("${name}" named "${content}")
    set("named_${name}" "${named}")
endforeach()
file(READ "${PLAIN}/tavrel.js" script)
replaced(script "'./facts.js'" "'./${named_facts.js}'" tavrel.js)
replaced(script "fetch('tavrel.wasm')" "fetch('${wasm}')" tavrel.js)
hashed(tavrel.js named_tavrel.js "${script}")
file(READ "${PLAIN}/index.html" page)
foreach(reference "href=tavrel.css" "href=layout.css" "src=tavrel.js" "href=facts.js")
    string(REGEX REPLACE "^[a-z]+=" "" name "${reference}")
    string(REGEX REPLACE "=.*$" "" attribute "${reference}")
    replaced(page "${reference}>" "${attribute}=${named_${name}}>" index.html)
endforeach()
file(WRITE "${SITE}/index.html" "${page}")

file(GLOB rest RELATIVE "${PLAIN}" "${PLAIN}/*")
list(REMOVE_ITEM rest tavrel.wasm facts.js tavrel.css layout.css tavrel.js index.html)
foreach(name IN LISTS rest)
    file(COPY_FILE "${PLAIN}/${name}" "${SITE}/${name}")
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/web_service_worker.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/web_precompress.cmake")
