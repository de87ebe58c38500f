# Rewrites the import library of a 32-bit DLL whose __stdcall exports are undecorated (--kill-at):
# callers reference Name@N, so the import library must offer Name@N while importing Name. The
# decorated names come from the DLL's own object files; the .def file stays the one list of exports.
# Usage: cmake -DNM=... -DDLLTOOL=... -DDEF=... -DDLL_NAME=... -DIMPLIB=... -DWORK=... "-DOBJECTS=a;b" -P this
execute_process(COMMAND ${NM} --defined-only ${OBJECTS} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${DEF} lines)
set(out "")
set(in_exports FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*EXPORTS")
    set(in_exports TRUE)
  elseif(in_exports AND line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_]*)(.*)$")
    set(name ${CMAKE_MATCH_1})
    set(rest "${CMAKE_MATCH_2}")
    if(symbols MATCHES " _${name}(@[0-9]+)\n")
      set(line "  ${name}${CMAKE_MATCH_1}${rest}")
    endif()
  endif()
  string(APPEND out "${line}\n")
endforeach()
file(WRITE ${WORK}/decorated.def "${out}")
execute_process(COMMAND ${DLLTOOL} --kill-at --input-def ${WORK}/decorated.def --dllname ${DLL_NAME}
                        --output-lib ${IMPLIB} COMMAND_ERROR_IS_FATAL ANY)
