# Script: fails when the program FILE imports, at its start, one of the DLLs of ABSENT (a
# ;-list, any case): those it loads at their first call, whose imports a link can silently take
# back from an ordinary import library.
#   cmake -DOBJDUMP=... -DFILE=prog.exe -DABSENT=a.dll;b.dll -P check_imports.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${FILE}")
endif()
# The tables of what the loader resolves at the start; no others, should objdump print them too.
string(FIND "${headers}" "The Import Tables" start)
if(start EQUAL -1)
  set(headers "")
else()
  string(SUBSTRING "${headers}" ${start} -1 headers)
  string(REGEX REPLACE "\n(The |There )[^\n]*.*" "" headers "${headers}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imported "${headers}")
string(TOLOWER "${imported}" imported)
foreach(dll IN LISTS ABSENT)
  string(TOLOWER "dll name: ${dll}" line)
  if(line IN_LIST imported)
    message(FATAL_ERROR "${FILE} loads ${dll} at its start: it should load it at its first call")
  endif()
endforeach()
