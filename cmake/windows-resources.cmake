# The Windows build's resources for ppiyakkwang.exe (app/windows/): the icon,
# which ppiyak-icon draws, the version information from the project's
# version, and the application manifest. app/CMakeLists.txt includes this on
# the cross-build. ppiyak-icon runs on the build machine, so a native build of
# it is made inside this build (host/), needing nothing from any other build.
enable_language(RC)
include(ExternalProject)

set(PPIYAK_HOST_DIR ${PROJECT_BINARY_DIR}/host)
set(PPIYAK_HOST_ICON_TOOL ${PPIYAK_HOST_DIR}/tools/ppiyak-icon)
ExternalProject_Add(ppiyak_host_icon_tool
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PPIYAK_HOST_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DPPIYAK_TESTS=OFF -DPPIYAK_BENCH=OFF
  # Only the icon tool, and outside the cross-build's make jobserver, which a
  # nested cmake --build cannot join.
  BUILD_COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MAKELEVEL ${CMAKE_COMMAND} --build <BINARY_DIR> --target ppiyak-icon
  BUILD_BYPRODUCTS ${PPIYAK_HOST_ICON_TOOL}
  INSTALL_COMMAND ""
  # The tool's sources are the project's own: its build decides what changed.
  BUILD_ALWAYS ON)

set(PPIYAK_WINDOWS_DIR ${PROJECT_BINARY_DIR}/app/windows)
set(PPIYAK_WINDOWS_ICON ${PPIYAK_WINDOWS_DIR}/ppiyakkwang.ico)
set(PPIYAK_WINDOWS_MANIFEST ${PPIYAK_WINDOWS_DIR}/ppiyakkwang.exe.manifest)
add_custom_command(OUTPUT ${PPIYAK_WINDOWS_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PPIYAK_WINDOWS_DIR}
  COMMAND ${PPIYAK_HOST_ICON_TOOL} --ico ${PPIYAK_WINDOWS_ICON}
  DEPENDS ppiyak_host_icon_tool ${PPIYAK_HOST_ICON_TOOL}
  COMMENT "Drawing the Windows icon into ${PPIYAK_WINDOWS_ICON}"
  VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/app/windows/ppiyakkwang.exe.manifest.in ${PPIYAK_WINDOWS_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/app/windows/ppiyakkwang.rc.in ${PPIYAK_WINDOWS_DIR}/ppiyakkwang.rc @ONLY)

target_sources(ppiyakkwang PRIVATE ${PPIYAK_WINDOWS_DIR}/ppiyakkwang.rc)
set_source_files_properties(${PPIYAK_WINDOWS_DIR}/ppiyakkwang.rc PROPERTIES
  OBJECT_DEPENDS "${PPIYAK_WINDOWS_ICON};${PPIYAK_WINDOWS_MANIFEST}")
