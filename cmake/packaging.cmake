# The packages of the Windows build, into build/windows/packages (scripts/package makes both):
#   target msi      the MSI, from packaging/QORDumpConfig.wxs through packaging/msi.cmake
#   target package  the portable ZIP of bin/, through CPack
# Their version is QOR_PACKAGE_VERSION, the project version unless set; the binaries inside
# always carry the project version. QOR_SIGNED_BIN, when set, is a folder holding the bin
# component with each binary signed (scripts/package --sign makes it), which both packages then
# hold in place of the build's own binaries.
if(NOT WIN32)
  return()
endif()
set(QOR_PACKAGE_VERSION "" CACHE STRING "Version of the MSI and the ZIP, MAJOR.MINOR.BUILD (empty: the project version)")
set(QOR_SIGNED_BIN "" CACHE PATH "The bin component, signed, for the packages to hold (empty: the build's own)")
set(QOR_PACKAGE_AT ${PROJECT_VERSION})
if(QOR_PACKAGE_VERSION)
  set(QOR_PACKAGE_AT ${QOR_PACKAGE_VERSION})
endif()
include(${PROJECT_SOURCE_DIR}/packaging/package_version.cmake)
qor_check_package_version(${QOR_PACKAGE_AT})
set(QOR_PACKAGES ${CMAKE_BINARY_DIR}/packages)
set(QOR_PACKAGE_NAME ${PROJECT_NAME}-${QOR_PACKAGE_AT}-win64)

add_custom_target(msi
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DVERSION=${QOR_PACKAGE_AT} -DPUBLISHER=${QOR_PUBLISHER}
    -DWINDRES=${CMAKE_RC_COMPILER} -DOUTPUT=${QOR_PACKAGES}/${QOR_PACKAGE_NAME}.msi -DBIN=${QOR_SIGNED_BIN}
    -P ${PROJECT_SOURCE_DIR}/packaging/msi.cmake
  VERBATIM)
add_dependencies(msi QORDumpConfig QX0BASE dumpconfig)

# The ZIP holds the "bin" component only, under a folder named like the file.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR ${QOR_PUBLISHER})
set(CPACK_PACKAGE_VERSION ${QOR_PACKAGE_AT})
set(CPACK_PACKAGE_FILE_NAME ${QOR_PACKAGE_NAME})
set(CPACK_PACKAGE_DIRECTORY ${QOR_PACKAGES})
if(QOR_SIGNED_BIN)
  set(CPACK_INSTALL_CMAKE_PROJECTS "")
  set(CPACK_INSTALLED_DIRECTORIES "${QOR_SIGNED_BIN};/")
else()
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};bin;/")
endif()
include(CPack)
