# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# Included by web_site.cmake, with its SITE, TEMPLATE and replaced(): names the release by a digest
# of every other file of the site (names and contents, index.html as the page made it), so that
# any change to the page makes a new release; writes DIR/sw.js, whose cache and release carry
# that name, and writes the name into index.html, where the page reads which release it is.
file(GLOB files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
# The precompressed copies are the server's: the worker keeps what the browser was sent, unpacked.
list(FILTER files EXCLUDE REGEX "\\.gz$")
list(SORT files)
set(digest_input "")
set(TAVREL_SITE_FILES "'./'")
set(read)
foreach(name IN LISTS files)
    file(SHA256 "${SITE}/${name}" sum)
    string(APPEND digest_input "${name} ${sum}\n")
    # The licence and the notices are read, not run: not fetched on every first visit, but kept
    # when first asked for, so that what a visitor read is there offline too.
    if(name STREQUAL "THIRD-PARTY-NOTICES.txt" OR name STREQUAL "LICENSE.txt")
        list(APPEND read "'./${name}'")
    else()
        string(APPEND TAVREL_SITE_FILES ", './${name}'")
    endif()
endforeach()
list(JOIN read ", " TAVREL_SITE_READ)
string(SHA256 digest "${digest_input}")
string(SUBSTRING "${digest}" 0 16 TAVREL_SITE_DIGEST)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
file(READ "${SITE}/index.html" page)
replaced(page "<meta name=tavrel-release content=unreleased>"
         "<meta name=tavrel-release content=${TAVREL_SITE_DIGEST}>" index.html)
file(WRITE "${SITE}/index.html" "${page}")
