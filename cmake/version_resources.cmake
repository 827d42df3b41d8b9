# Version resources of the shipped binaries, stamped from the project version: what Explorer, a
# deployment tool's version check and the module's own file version probe read.
set(QOR_PUBLISHER "QOR")
set(QOR_COPYRIGHT "Copyright (C) 2026 ${QOR_PUBLISHER}")

# qor_version_resource(TARGET DESCRIPTION): TARGET (a DLL or a program) gets a version resource
# whose FileDescription is DESCRIPTION.
function(qor_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  set(QOR_TARGET ${target})
  set(QOR_FILE_DESCRIPTION "${description}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(QOR_FILE_TYPE VFT_APP)
  else()
    set(QOR_FILE_TYPE VFT_DLL)
  endif()
  set(QOR_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  # Two steps: the project's facts first, then the file name, which only the generator knows.
  set(rc ${CMAKE_BINARY_DIR}/version_resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/version.rc.in ${rc}.in @ONLY)
  file(GENERATE OUTPUT ${rc} INPUT ${rc}.in)
  target_sources(${target} PRIVATE ${rc})
endfunction()

if(WIN32)
  enable_language(RC)
endif()
qor_version_resource(QORDumpConfig "QORDumpConfig machine configuration module")
qor_version_resource(QX0BASE "QX0BASE system services")
qor_version_resource(dumpconfig "dumpconfig machine configuration report")
