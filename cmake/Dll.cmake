# kestrune_add_dll(NAME DEF file.def SOURCES... [LIBS ...]): a DLL whose exports are exactly those of
# its .def file, undecorated (Name, not Name@8) for __stdcall functions on i686.
function(kestrune_add_dll name)
  cmake_parse_arguments(D "" "DEF" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${D_SOURCES} ${D_DEF})
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_link_options(${name} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
  if(D_LIBS)
    target_link_libraries(${name} PRIVATE ${D_LIBS})
  endif()
endfunction()
