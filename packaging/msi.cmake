# Builds the MSI from packaging/QORDumpConfig.wxs (cmake -P, run by the build's "msi" target):
#   cmake -DBUILD_DIR=DIR -DVERSION=1.0.0 -DPUBLISHER=QOR -DOUTPUT=FILE.msi -P packaging/msi.cmake
# The install components "bin" and "sdk" are staged apart, each becomes a fragment of its own
# (the program feature and the SDK feature), and wixl links the three.
foreach(variable BUILD_DIR VERSION PUBLISHER OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "msi.cmake: ${variable} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/package_version.cmake)
qor_check_package_version(${VERSION})
find_program(WIXL wixl)
find_program(WIXL_HEAT wixl-heat)
if(NOT WIXL OR NOT WIXL_HEAT)
  message(FATAL_ERROR "wixl is not installed (scripts/setup installs it)")
endif()

set(stage ${BUILD_DIR}/msi-stage)
file(REMOVE_RECURSE ${stage})
foreach(part bin sdk)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}/${part} --component ${part}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  # wixl-heat takes the file names on its input, relative to the part, in a stable order.
  file(GLOB_RECURSE files RELATIVE ${stage}/${part} ${stage}/${part}/*)
  list(SORT files)
  list(JOIN files "\n" names)
  file(WRITE ${stage}/${part}.files "${names}\n")
  execute_process(COMMAND ${WIXL_HEAT} -p "" --directory-ref INSTALLDIR --component-group ${part}
    --var var.${part} INPUT_FILE ${stage}/${part}.files OUTPUT_VARIABLE fragment COMMAND_ERROR_IS_FATAL ANY)
  # Every component is a 64-bit one, as the package is.
  string(REPLACE "Guid=\"*\"" "Guid=\"*\" Win64=\"yes\"" fragment "${fragment}")
  file(WRITE ${stage}/${part}.wxs "${fragment}")
endforeach()

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
# wixl finds the sources relative to its working folder.
execute_process(COMMAND ${WIXL} -a x64 -D Version=${VERSION} -D Publisher=${PUBLISHER} -D bin=bin -D sdk=sdk -o ${OUTPUT}
  ${CMAKE_CURRENT_LIST_DIR}/QORDumpConfig.wxs bin.wxs sdk.wxs
  WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "MSI: ${OUTPUT}")
