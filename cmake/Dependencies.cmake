# libjpeg-turbo and libpng come from scripts/setup.sh (cross-built per architecture); zlib from the
# MinGW zlib package. All are linked statically.
if(DEFINED ENV{KESTRUNE_CACHE})
  set(_cache "$ENV{KESTRUNE_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_cache "$ENV{XDG_CACHE_HOME}/kestrune")
else()
  set(_cache "$ENV{HOME}/.cache/kestrune")
endif()
set(KESTRUNE_DEPS_DIR "${_cache}/deps/${CMAKE_SYSTEM_PROCESSOR}"
    CACHE PATH "Folder with the cross-built dependencies of this architecture")

function(kestrune_import name lib include)
  if(NOT EXISTS "${lib}")
    message(FATAL_ERROR "${lib} is missing: run scripts/setup.sh ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${lib}"
                        INTERFACE_INCLUDE_DIRECTORIES "${include}")
endfunction()

set(_jpeg "${KESTRUNE_DEPS_DIR}/current-libjpeg-turbo")
set(_png "${KESTRUNE_DEPS_DIR}/current-libpng")
kestrune_import(deps_zlib "${CMAKE_FIND_ROOT_PATH}/lib/libz.a" "${CMAKE_FIND_ROOT_PATH}/include")
kestrune_import(deps_jpeg "${_jpeg}/lib/libjpeg.a" "${_jpeg}/include")
kestrune_import(deps_turbojpeg "${_jpeg}/lib/libturbojpeg.a" "${_jpeg}/include")
kestrune_import(deps_png "${_png}/lib/libpng16.a" "${_png}/include")
set_property(TARGET deps_png PROPERTY INTERFACE_LINK_LIBRARIES deps_zlib)
