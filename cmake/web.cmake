# The browser build of the layer (included from platform/CMakeLists.txt when
# building with emscripten): the web backend, the embedded font, FreeType built
# for the web by scripts/web-build.sh, and the link options of the page.
set(PPIYAK_WEB_FREETYPE "" CACHE PATH "FreeType installed for emscripten (include/ and lib/)")
set(PPIYAK_WEB_FONT /usr/share/fonts/truetype/nanum/NanumGothicCoding.ttf CACHE FILEPATH
    "The font the page embeds (scripts/web-build.sh names the subset that tools/web_font cuts)")
if(NOT EXISTS ${PPIYAK_WEB_FREETYPE}/lib/libfreetype.a)
  message(FATAL_ERROR "PPIYAK_WEB_FREETYPE must name FreeType built with emscripten (scripts/web-build.sh does that)")
endif()

add_library(ppiyak_platform
  ${PPIYAK_PLATFORM_CORE}
  gdi/font_lookup_web.cpp
  backend/web/web.cpp
  web_memcmp.cpp)
target_include_directories(ppiyak_platform
  PUBLIC include
  PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PPIYAK_WEB_FREETYPE}/include/freetype2)
target_link_libraries(ppiyak_platform PRIVATE ${PPIYAK_WEB_FREETYPE}/lib/libfreetype.a)

# The page's link options, for the game's browser entry (app/web_main.cpp).
add_library(ppiyak_web_page INTERFACE)
# The game's loop never returns to the browser: ASYNCIFY unwinds it where the
# backend yields (its sleep, its wait for a hidden page to show). Every
# function that can reach a yield is instrumented, indirect calls included, so
# a new function between the frame loop and the pump, or a window procedure
# that runs a modal loop, cannot trap. Removed by name are only functions that
# never yield and that the frame runs often or that are large: FreeType, the
# layer's text, font and GDI object calls, and the C and C++ libraries'
# allocation, containers, formatting and file reading. A name the optimizer
# has inlined away is reported as not matching; it stays listed so that the
# list holds however the inlining goes.
set(PPIYAK_WEB_NEVER_YIELD
  # FreeType (its memory and stream callbacks are its own)
  FT_* ft_* TT_* tt_* sfnt_* Bezier_* Conic_To Cubic_To Line_To Move_CVT* Write_CVT* Render_* Update_Max
  load_truetype_glyph load_post_names open_face* raccess_* destroy_face get_win_string memory_stream_close
  Compute_Point_Displacement Ins_* IsMacResource *FT_Add_Module
  # text, fonts and GDI objects
  TextOutA* CreateFontA* DeleteObject* SelectObject* wsprintfA* DrawOutlinedText* *DrawBannerText*
  platform::AcquireFace* platform::ReleaseFace* platform::FindGlyph* platform::AddObject* platform::Cp949ToUtf8*
  platform::TargetPicture* platform::Picture::* *CreatedFont* *Deselected*
  # the C library
  dlmalloc dlfree printf_core pop_arg out pad qsort sift trinkle fread fseek ftell fflush fclose
  __toread __uflow do_getc __fseeko_unlocked __ftello_unlocked
  # the C++ library
  "operator new*" std::__2::basic_string* std::__2::vector* std::__2::__vector_base*
  std::__2::deque* std::__2::__split_buffer* std::__2::__hash_table* std::__2::__tree* std::__2::__throw_*
  __cxxabiv1::* __cxa_* __cxx_global_array_dtor*)
list(JOIN PPIYAK_WEB_NEVER_YIELD "','" never_yield)
# The browser tests' second build: emscripten's run-time checks, a trap or a
# failed check stops the game with a message on the console.
option(PPIYAK_WEB_ASSERTIONS "Build the page with emscripten's assertions (-sASSERTIONS=2)" OFF)
if(PPIYAK_WEB_ASSERTIONS)
  target_link_options(ppiyak_web_page INTERFACE -sASSERTIONS=2)
endif()
# The font sits at the path font_lookup_web.cpp names; the
# page writes the art files into the current folder before main starts. The
# module is a factory (PpiyakGame) that the page calls once for each game: a
# new game is a new instance, the compiled module and the art bytes reused.
target_link_options(ppiyak_web_page INTERFACE
  -sMODULARIZE
  -sEXPORT_NAME=PpiyakGame
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_REMOVE=['${never_yield}']"
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  --embed-file ${PPIYAK_WEB_FONT}@/fonts/game-text.ttf
  --js-library ${PROJECT_SOURCE_DIR}/web/present.js)
set_property(TARGET ppiyak_web_page APPEND PROPERTY INTERFACE_LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/present.js)
