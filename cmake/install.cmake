# cmake --install lays out include/, lib/ and bin/; on Windows bin/ also receives the
# compiler's runtime DLLs, so that it runs as it is.
include(GNUInstallDirs)
install(TARGETS QX0BASE QORDumpConfig dumpconfig
  RUNTIME DESTINATION bin
  LIBRARY DESTINATION lib
  ARCHIVE DESTINATION lib)
file(GLOB QOR_PUBLIC_HEADERS ${CMAKE_CURRENT_SOURCE_DIR}/sysservices/include/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/module/include/*.h)
install(FILES ${QOR_PUBLIC_HEADERS} DESTINATION include)

if(WIN32)
  set(QOR_RUNTIME_DLLS)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "mingw-w64 runtime ${dll} not found")
    endif()
    # Stripped of their debug sections (most of their size), beside the build's own programs
    # too, so tests and scripts/run work from the build tree.
    set(stripped ${CMAKE_BINARY_DIR}/bin/${dll})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    if(${path} IS_NEWER_THAN ${stripped})
      execute_process(COMMAND ${CMAKE_STRIP} --strip-all ${path} -o ${stripped} RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "${dll} could not be stripped")
      endif()
    endif()
    list(APPEND QOR_RUNTIME_DLLS ${stripped})
  endforeach()
  install(FILES ${QOR_RUNTIME_DLLS} DESTINATION bin)
endif()
