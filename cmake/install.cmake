# cmake --install lays out include/, lib/ and bin/, and the CMake package in
# lib/cmake/QORDumpConfig. Two components: "bin", what runs (the portable ZIP and the MSI's program
# feature), and "sdk", what a caller builds with (the MSI's SDK feature). On Windows the sdk
# component also puts the compiler's runtime DLLs into bin/: the DLLs and dumpconfig.exe carry the
# runtime linked in and load none of them, but a caller's program built with the compiler's
# default shared runtime, such as the example, needs them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(QOR_PACKAGE_DIR lib/cmake/QORDumpConfig)

install(TARGETS QX0BASE QORDumpConfig EXPORT QORDumpConfigTargets
  RUNTIME DESTINATION bin COMPONENT bin
  LIBRARY DESTINATION lib COMPONENT bin
  ARCHIVE DESTINATION lib COMPONENT sdk)
install(TARGETS dumpconfig RUNTIME DESTINATION bin COMPONENT bin)
# The fleet manager's discovery script, beside the program it runs (the ZIP and the MSI alike).
install(FILES packaging/discovery/dumpconfig-discovery.ps1 DESTINATION bin COMPONENT bin)
file(GLOB QOR_PUBLIC_HEADERS ${CMAKE_CURRENT_SOURCE_DIR}/sysservices/include/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/module/include/*.h)
install(FILES ${QOR_PUBLIC_HEADERS} DESTINATION include COMPONENT sdk)

# find_package(QORDumpConfig 1.0 CONFIG): the imported targets QORDumpConfig::QORDumpConfig and
# QORDumpConfig::QX0BASE; any 1.x satisfies a request for 1.0.
install(EXPORT QORDumpConfigTargets NAMESPACE QORDumpConfig:: DESTINATION ${QOR_PACKAGE_DIR} COMPONENT sdk)
configure_package_config_file(packaging/QORDumpConfigConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QORDumpConfigConfig.cmake INSTALL_DESTINATION ${QOR_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QORDumpConfigConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QORDumpConfigConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/QORDumpConfigConfigVersion.cmake DESTINATION ${QOR_PACKAGE_DIR} COMPONENT sdk)

if(WIN32)
  set(QOR_RUNTIME_DLLS)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "mingw-w64 runtime ${dll} not found")
    endif()
    # Stripped of their debug sections (most of their size), beside the build's own programs
    # too, for a caller's program run from the build tree.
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
  install(FILES ${QOR_RUNTIME_DLLS} DESTINATION bin COMPONENT sdk)
endif()
