# The browser build of the layer (included from platform/CMakeLists.txt when
# building with emscripten): the web backend, the embedded font, FreeType built
# for the web by scripts/web-build.sh, and the link options of the page.
set(PPIYAK_WEB_FREETYPE "" CACHE PATH "FreeType installed for emscripten (include/ and lib/)")
set(PPIYAK_WEB_FONT /usr/share/fonts/truetype/nanum/NanumGothicCoding.ttf CACHE FILEPATH "The font the page embeds")
if(NOT EXISTS ${PPIYAK_WEB_FREETYPE}/lib/libfreetype.a)
  message(FATAL_ERROR "PPIYAK_WEB_FREETYPE must name FreeType built with emscripten (scripts/web-build.sh does that)")
endif()

add_library(ppiyak_platform
  ${PPIYAK_PLATFORM_CORE}
  gdi/font_lookup_web.cpp
  backend/web.cpp
  web_memcmp.cpp)
target_include_directories(ppiyak_platform
  PUBLIC include
  PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PPIYAK_WEB_FREETYPE}/include/freetype2)
target_link_libraries(ppiyak_platform PRIVATE ${PPIYAK_WEB_FREETYPE}/lib/libfreetype.a)

add_library(ppiyak_entry web_entry.cpp)
# The entry reads the game's final score for the page.
target_link_libraries(ppiyak_entry PRIVATE ppiyak_platform ppiyak_game)
# The game's loop never returns to the browser: ASYNCIFY unwinds it where the
# backend yields. Only the calls that reach a backend's yielding hook are
# instrumented (the clock and the two message getters call it through the hook
# table); instrumenting every indirect call would slow each frame severalfold.
# Names the optimizer has inlined into their callers are reported as not
# matching; they stay listed so that the list holds however the inlining goes.
# The font sits at the path font_lookup_web.cpp names; the
# page writes the art files into the current folder before main starts.
target_link_options(ppiyak_entry INTERFACE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_IGNORE_INDIRECT
  "-sASYNCIFY_ADD=['main','WinMain*','RunGame*','RunStage*','DrawHud*','*WaitForFramePeriod*','PumpMessages*','timeGetTime*','PeekMessageA*','GetMessageA*']"
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  --embed-file ${PPIYAK_WEB_FONT}@/fonts/NanumGothicCoding.ttf
  --js-library ${PROJECT_SOURCE_DIR}/web/present.js)
set_property(TARGET ppiyak_entry APPEND PROPERTY INTERFACE_LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/present.js)
