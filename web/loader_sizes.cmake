# cmake -DPAGE_DIR=... -DTEMPLATE=... -P loader_sizes.cmake: writes
# PAGE_DIR/loader.js from TEMPLATE with the size in bytes of each file its
# progress bar counts (the .wasm and the four art files), once the game is linked.
set(entries "")
foreach(name ppiyakkwang.wasm chicken.ani foot.ani mop.ani back.pcx)
  file(SIZE ${PAGE_DIR}/${name} size)
  list(APPEND entries "\"${name}\": ${size}")
endforeach()
list(JOIN entries ", " LOAD_SIZES)
set(LOAD_SIZES "{ ${LOAD_SIZES} }")
configure_file(${TEMPLATE} ${PAGE_DIR}/loader.js @ONLY)
