# The page's dependencies, as the root CMakeLists.txt asks for them (PkgConfig::SDL2, kestrafin_xml):
# static libraries built for the web from Debian's sources by tools/web_deps.sh into its prefix.
set(KESTRAFIN_WEB_DEPS "" CACHE PATH "The prefix tools/web_deps.sh installed the web's libraries into")
if(NOT EXISTS "${KESTRAFIN_WEB_DEPS}/done.txt")
  message(FATAL_ERROR "KESTRAFIN_WEB_DEPS must name the prefix of tools/web_deps.sh (./web does both)")
endif()
set(web_lib ${KESTRAFIN_WEB_DEPS}/lib)
set(web_include ${KESTRAFIN_WEB_DEPS}/include)
# SDL2 with its companions; the prefix's include folder also holds RapidJSON's headers.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}/SDL2;${web_include}"
  INTERFACE_LINK_LIBRARIES
    "${web_lib}/libSDL2_mixer.a;${web_lib}/libSDL2_ttf.a;${web_lib}/libfreetype.a;${web_lib}/libSDL2_image.a;${web_lib}/libSDL2.a")
add_library(kestrafin_xml INTERFACE)
target_include_directories(kestrafin_xml SYSTEM INTERFACE ${web_include})
target_link_libraries(kestrafin_xml INTERFACE ${web_lib}/libpugixml.a)
