# cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P web_service_worker.cmake: writes DIR/sw.js, its cache
# named by a digest of every other file of the site (names and contents), so that any change to
# the page makes a new cache.
file(GLOB files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
# The precompressed copies are the server's: the worker keeps what the browser was sent, unpacked.
list(FILTER files EXCLUDE REGEX "\\.gz$")
list(SORT files)
set(digest_input "")
set(TAVREL_SITE_FILES "'./'")
foreach(name IN LISTS files)
    file(SHA256 "${SITE}/${name}" sum)
    string(APPEND digest_input "${name} ${sum}\n")
    string(APPEND TAVREL_SITE_FILES ", './${name}'")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING "${digest}" 0 16 TAVREL_SITE_DIGEST)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
