# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries of the browser build, from the prefix that scripts/web/build-libs fills
# (SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, HarfBuzz, FreeType, SQLite), under the target names the
# native build gets from pkg-config and CMake's own modules, so the rest stays as it is.
set(QUENNET_WEB_PREFIX "${CMAKE_BINARY_DIR}/prefix" CACHE PATH "Web libraries (scripts/web/build-libs)")
set(_web_lib "${QUENNET_WEB_PREFIX}/lib")
if(NOT EXISTS "${_web_lib}/libSDL2.a" OR NOT EXISTS "${_web_lib}/libsqlite3.a")
  message(FATAL_ERROR "No web libraries in ${QUENNET_WEB_PREFIX}: run scripts/web/build-libs (make web does)")
endif()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE
  "${QUENNET_WEB_PREFIX}/include/SDL2" "${QUENNET_WEB_PREFIX}/include")
# Link order: the users before what they use.
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${_web_lib}/libSDL2_ttf.a" "${_web_lib}/libharfbuzz.a" "${_web_lib}/libfreetype.a" "${_web_lib}/libSDL2_image.a"
  "${_web_lib}/libSDL2_mixer.a" "${_web_lib}/libSDL2.a")

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${QUENNET_WEB_PREFIX}/sqlite")
target_link_libraries(SQLite::SQLite3 INTERFACE "${_web_lib}/libsqlite3.a")

# Single-threaded in the browser: no pthreads (they would need shared memory and workers).
add_library(Threads::Threads INTERFACE IMPORTED)
