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
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # The linker's own import library would offer only the undecorated names, which 32-bit callers
    # of __stdcall functions cannot bind to.
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL}
              -DDEF=${CMAKE_CURRENT_SOURCE_DIR}/${D_DEF} -DDLL_NAME=$<TARGET_FILE_NAME:${name}>
              -DIMPLIB=$<TARGET_LINKER_FILE:${name}> -DWORK=${CMAKE_CURRENT_BINARY_DIR}
              "-DOBJECTS=$<TARGET_OBJECTS:${name}>" -P ${PROJECT_SOURCE_DIR}/cmake/StdcallImportLib.cmake
      VERBATIM)
  endif()
endfunction()
