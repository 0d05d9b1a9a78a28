# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# cmake -DPLAIN=DIR -DSITE=DIR -DTEMPLATE=sw.js.in -P web_site.cmake: makes the site to serve in
# SITE from the page's files in PLAIN. The page's module (tavrel.js), the modules it imports (every
# other .js in PLAIN), its facts, its styles and the rules carry the start of their content's
# SHA-256 in their names (tavrel.3f2a0c19be.js), and the files that name them are rewritten to
# match (a module after the ones it imports, each import renamed, so that a change to one renames
# every module that leads to it); every module is preloaded beside the page's, so that no chain
# of imports delays the start: a browser's or a proxy's stale copy can never pass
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
foreach(name tavrel.css layout.css)
    file(READ "${PLAIN}/${name}" content)
    hashed("${name}" named "${content}")
    set("named_${name}" "${named}")
endforeach()
# The modules (every .js, facts.js among them), each once every module it imports has its name:
# a module that imports one that is not in PLAIN stops the build.
file(GLOB waiting RELATIVE "${PLAIN}" "${PLAIN}/*.js")
set(done)
while(waiting)
    set(progress FALSE)
    foreach(name IN LISTS waiting)
        file(READ "${PLAIN}/${name}" script)
        string(REGEX MATCHALL "from '\\./[a-z]+\\.js'" imports "${script}")
        set(ready TRUE)
        foreach(import IN LISTS imports)
            string(REGEX REPLACE "^from '\\./(.*)'$" "\\1" imported "${import}")
            if(DEFINED "named_${imported}")
                replaced(script "${import}" "from './${named_${imported}}'" "${name}")
            else()
                set(ready FALSE)
            endif()
        endforeach()
        if(NOT ready)
            continue()
        endif()
        if(name STREQUAL "rules.js")
            replaced(script "fetch('tavrel.wasm')" "fetch('${wasm}')" rules.js)
        endif()
        hashed("${name}" "named_${name}" "${script}")
        list(APPEND done "${name}")
        list(REMOVE_ITEM waiting "${name}")
        set(progress TRUE)
    endforeach()
    if(NOT progress)
        message(FATAL_ERROR "web_site.cmake: ${waiting} import modules that are not the page's")
    endif()
endwhile()
file(READ "${PLAIN}/index.html" page)
set(preloads "")
list(REMOVE_ITEM done tavrel.js)
foreach(name IN LISTS done)
    string(APPEND preloads "<link rel=modulepreload href=${named_${name}}>\n")
endforeach()
replaced(page "<script type=module src=tavrel.js></script>\n"
         "<script type=module src=tavrel.js></script>\n${preloads}" index.html)
foreach(reference "href=tavrel.css" "href=layout.css" "src=tavrel.js")
    string(REGEX REPLACE "^[a-z]+=" "" name "${reference}")
    string(REGEX REPLACE "=.*$" "" attribute "${reference}")
    replaced(page "${reference}>" "${attribute}=${named_${name}}>" index.html)
endforeach()
file(WRITE "${SITE}/index.html" "${page}")

file(GLOB rest RELATIVE "${PLAIN}" "${PLAIN}/*")
list(REMOVE_ITEM rest tavrel.wasm tavrel.css layout.css tavrel.js index.html ${done})
foreach(name IN LISTS rest)
    file(COPY_FILE "${PLAIN}/${name}" "${SITE}/${name}")
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/web_service_worker.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/web_precompress.cmake")
