# The version a package may carry: Windows Installer compares MAJOR.MINOR.BUILD, each within its
# range, and nothing after. Included by the build; as a script it checks one:
#   cmake -DVERSION=1.0.1 -P packaging/package_version.cmake
function(qor_check_package_version version)
  if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255
     OR CMAKE_MATCH_3 GREATER 65535)
    message(FATAL_ERROR "package version '${version}' is not MAJOR.MINOR.BUILD within 255.255.65535")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  qor_check_package_version("${VERSION}")
endif()
