# Script: the delay-import library of a DLL, made from its import library: every function the
# import library names (its data can only be imported at load), loaded at its first call.
#   cmake -DNM=... -DDLLTOOL=... -DIMPORT=libfoo.a -DDLL=foo.dll -DOUTPUT=libfoo.delay.a -P delay_library.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${NM} --defined-only ${IMPORT} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot read ${IMPORT}")
endif()
# A function is a thunk, " T name", beside its import address, " I __imp_name".
string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" thunks "${symbols}")
if(NOT thunks)
  message(FATAL_ERROR "${IMPORT} names no function of ${DLL}")
endif()
set(definitions "LIBRARY \"${DLL}\"\nEXPORTS\n")
foreach(thunk IN LISTS thunks)
  string(REGEX REPLACE "^[0-9a-f]+ T " "" name "${thunk}")
  string(APPEND definitions "${name}\n")
endforeach()
file(WRITE ${OUTPUT}.def "${definitions}")
execute_process(COMMAND ${DLLTOOL} --def ${OUTPUT}.def --dllname ${DLL} --output-delaylib ${OUTPUT}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()
