# The NDK build's dependencies. Gradle passes
#   -DCMAKE_PROJECT_kestrafin_INCLUDE=<this file>
# so CMake runs it right after project(kestrafin) in the root CMakeLists.txt,
# before that file looks for its dependencies. It builds from their source
# trees what the desktop takes from Debian packages, then points the module
# path at ./cmake, whose Find modules answer the root's unchanged
# find_package and pkg_check_modules calls with those targets. The game's own
# sources and targets come from the root project as they are.
#
# Source trees (README.md, "Android"): KESTRAFIN_SDL2_DIR, KESTRAFIN_SDL2_IMAGE_DIR,
# KESTRAFIN_SDL2_MIXER_DIR, KESTRAFIN_SDL2_TTF_DIR, KESTRAFIN_PUGIXML_DIR,
# KESTRAFIN_CURL_DIR, KESTRAFIN_RAPIDJSON_DIR.
if(NOT ANDROID)
  message(FATAL_ERROR "AndroidDeps.cmake is for the NDK build (Gradle, app/android)")
endif()

foreach(dep SDL2 SDL2_IMAGE SDL2_MIXER SDL2_TTF PUGIXML CURL RAPIDJSON)
  if(NOT KESTRAFIN_${dep}_DIR OR NOT IS_DIRECTORY "${KESTRAFIN_${dep}_DIR}")
    message(FATAL_ERROR "KESTRAFIN_${dep}_DIR must name the ${dep} source tree (README.md, Android)")
  endif()
endforeach()

# Settings of the dependencies' own builds, forced so a second configure keeps them.
macro(kestrafin_dep_setting name value)
  set(${name} ${value} CACHE STRING "set by app/android/jni/AndroidDeps.cmake" FORCE)
endmacro()
set(deps_bin ${CMAKE_BINARY_DIR}/android-deps)

# SDL2 and its satellites as shared libraries: libSDL2.so carries SDL's own
# JNI_OnLoad and the natives of its Java classes, and the activity loads each
# library by name (AppActivity.getLibraries()).
kestrafin_dep_setting(BUILD_SHARED_LIBS ON)
kestrafin_dep_setting(SDL_SHARED ON)
kestrafin_dep_setting(SDL_STATIC OFF)
kestrafin_dep_setting(SDL_TEST OFF)
kestrafin_dep_setting(SDL_TESTS OFF)
add_subdirectory(${KESTRAFIN_SDL2_DIR} ${deps_bin}/SDL2 EXCLUDE_FROM_ALL)

# PNG and JPEG through the stb decoder built into SDL2_image; nothing else is read.
kestrafin_dep_setting(SDL2IMAGE_VENDORED OFF)
kestrafin_dep_setting(SDL2IMAGE_BACKEND_STB ON)
kestrafin_dep_setting(SDL2IMAGE_SAMPLES OFF)
kestrafin_dep_setting(SDL2IMAGE_TESTS OFF)
kestrafin_dep_setting(SDL2IMAGE_INSTALL OFF)
foreach(format AVIF JXL TIF WEBP)
  kestrafin_dep_setting(SDL2IMAGE_${format} OFF)
endforeach()
add_subdirectory(${KESTRAFIN_SDL2_IMAGE_DIR} ${deps_bin}/SDL2_image EXCLUDE_FROM_ALL)

# Ogg Vorbis (every sound and the music) through the decoder built into SDL2_mixer.
kestrafin_dep_setting(SDL2MIXER_VENDORED OFF)
kestrafin_dep_setting(SDL2MIXER_SAMPLES OFF)
kestrafin_dep_setting(SDL2MIXER_INSTALL OFF)
kestrafin_dep_setting(SDL2MIXER_VORBIS STB)
foreach(format OPUS FLAC MOD MIDI MP3 WAVPACK GME)
  kestrafin_dep_setting(SDL2MIXER_${format} OFF)
endforeach()
add_subdirectory(${KESTRAFIN_SDL2_MIXER_DIR} ${deps_bin}/SDL2_mixer EXCLUDE_FROM_ALL)

# FreeType from SDL2_ttf's own external/ folder (present in its release archives).
kestrafin_dep_setting(SDL2TTF_VENDORED ON)
kestrafin_dep_setting(SDL2TTF_HARFBUZZ OFF)
kestrafin_dep_setting(SDL2TTF_SAMPLES OFF)
kestrafin_dep_setting(SDL2TTF_INSTALL OFF)
add_subdirectory(${KESTRAFIN_SDL2_TTF_DIR} ${deps_bin}/SDL2_ttf EXCLUDE_FROM_ALL)

# pugixml and libcurl go into libkestrafin_native.so. curl speaks plain HTTP
# only: the analytics endpoint is an http:// URL and nothing else is fetched.
kestrafin_dep_setting(BUILD_SHARED_LIBS OFF)
kestrafin_dep_setting(PUGIXML_BUILD_TESTS OFF)
add_subdirectory(${KESTRAFIN_PUGIXML_DIR} ${deps_bin}/pugixml EXCLUDE_FROM_ALL)

kestrafin_dep_setting(BUILD_CURL_EXE OFF)
kestrafin_dep_setting(BUILD_STATIC_LIBS ON)
kestrafin_dep_setting(BUILD_TESTING OFF)
kestrafin_dep_setting(BUILD_LIBCURL_DOCS OFF)
kestrafin_dep_setting(BUILD_MISC_DOCS OFF)
kestrafin_dep_setting(ENABLE_CURL_MANUAL OFF)
kestrafin_dep_setting(CURL_DISABLE_INSTALL ON)
kestrafin_dep_setting(HTTP_ONLY ON)
kestrafin_dep_setting(CURL_ENABLE_SSL OFF)
kestrafin_dep_setting(CURL_USE_OPENSSL OFF)
kestrafin_dep_setting(CURL_USE_LIBPSL OFF)
kestrafin_dep_setting(CURL_USE_LIBSSH2 OFF)
kestrafin_dep_setting(USE_LIBIDN2 OFF)
kestrafin_dep_setting(USE_NGHTTP2 OFF)
kestrafin_dep_setting(CURL_ZLIB OFF)
kestrafin_dep_setting(CURL_BROTLI OFF)
kestrafin_dep_setting(CURL_ZSTD OFF)
add_subdirectory(${KESTRAFIN_CURL_DIR} ${deps_bin}/curl EXCLUDE_FROM_ALL)

# RapidJSON is headers only; the desktop finds them in /usr/include.
include_directories(SYSTEM ${KESTRAFIN_RAPIDJSON_DIR}/include)

# From here on the root's find_package(PkgConfig|CURL|GTest) land in ./cmake.
set(KESTRAFIN_ANDROID_PKG_sdl2 SDL2::SDL2)
set(KESTRAFIN_ANDROID_PKG_SDL2_image SDL2_image::SDL2_image)
set(KESTRAFIN_ANDROID_PKG_SDL2_ttf SDL2_ttf::SDL2_ttf)
set(KESTRAFIN_ANDROID_PKG_SDL2_mixer SDL2_mixer::SDL2_mixer)
set(KESTRAFIN_ANDROID_PKG_pugixml pugixml::pugixml)
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/cmake)
