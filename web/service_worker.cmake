# cmake -DPAGE_DIR=... -DTEMPLATE=... -P service_worker.cmake: writes
# PAGE_DIR/service-worker.js from TEMPLATE with the list of the page's files,
# the SHA-256 of each ("./" is index.html) and a cache name made from them
# all. Compressed copies beside the files (.gz, .br) are the server's
# business, not the cache's.
file(GLOB names LIST_DIRECTORIES false RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(REMOVE_ITEM names service-worker.js)
list(FILTER names EXCLUDE REGEX "\\.(gz|br)$")
list(SORT names)
set(listing "")
set(PAGE_FILES "")
set(PAGE_DIGESTS "")
foreach(name ${names})
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND listing "${name} ${digest}\n")
  string(APPEND PAGE_FILES "  \"${name}\",\n")
  string(APPEND PAGE_DIGESTS "  \"${name}\": \"${digest}\",\n")
  if(name STREQUAL "index.html")
    string(APPEND PAGE_DIGESTS "  \"./\": \"${digest}\",\n")
  endif()
endforeach()
string(SHA256 PAGE_HASH "${listing}")
string(SUBSTRING ${PAGE_HASH} 0 16 PAGE_HASH)
configure_file(${TEMPLATE} ${PAGE_DIR}/service-worker.js @ONLY)
