# Builds the MSI from packaging/QORDumpConfig.wxs (cmake -P, run by the build's "msi" target):
#   cmake -DBUILD_DIR=DIR -DVERSION=1.0.0 -DPUBLISHER=QOR -DWINDRES=PROGRAM -DOUTPUT=FILE.msi [-DBIN=DIR] -P packaging/msi.cmake
# The install components "bin" and "sdk" are staged apart (bin copied from BIN when it is set,
# the folder of the signed binaries), each becomes a fragment of its own
# (the program feature and the SDK feature), wixl links the three, and msibuild sets in the
# package's tables what wixl cannot express.
foreach(variable BUILD_DIR VERSION PUBLISHER WINDRES OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "msi.cmake: ${variable} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/package_version.cmake)
qor_check_package_version(${VERSION})
find_program(WIXL wixl)
find_program(WIXL_HEAT wixl-heat)
find_program(MSIBUILD msibuild)
find_program(MSIINFO msiinfo)
if(NOT WIXL OR NOT WIXL_HEAT OR NOT MSIBUILD OR NOT MSIINFO)
  message(FATAL_ERROR "wixl or msitools is not installed (scripts/setup installs them)")
endif()

set(stage ${BUILD_DIR}/msi-stage)
file(REMOVE_RECURSE ${stage})
foreach(part bin sdk)
  if(part STREQUAL "bin" AND BIN)
    file(COPY ${BIN}/ DESTINATION ${stage}/${part})
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}/${part} --component ${part}
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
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

# What wixl cannot write, set in the built package's tables.
function(qor_msi_query)
  set(queries)
  foreach(query IN LISTS ARGN)
    list(APPEND queries -q "${query}")
  endforeach()
  execute_process(COMMAND ${MSIBUILD} ${OUTPUT} ${queries} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The upgrade includes its maximum, this version: a rebuild of the same version (a product code
# of its own) replaces the installed one instead of adding a second entry. wixl's MajorUpgrade
# has no AllowSameVersionUpgrades and its UpgradeVersion ignores IncludeMaximum, so the row
# MajorUpgrade made gets the attributes of that form here: migrate features (1) and maximum
# inclusive (512). Attributes is part of the table's key, so the row is replaced, not updated.
execute_process(COMMAND ${MSIINFO} export ${OUTPUT} Property OUTPUT_VARIABLE properties COMMAND_ERROR_IS_FATAL ANY)
if(NOT properties MATCHES "\nUpgradeCode\t({[0-9A-F-]+})")
  message(FATAL_ERROR "msi.cmake: no UpgradeCode in ${OUTPUT}")
endif()
qor_msi_query("DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"
  "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('${CMAKE_MATCH_1}', '${VERSION}', 513, 'WIX_UPGRADE_DETECTED')")

# The message file of the event source is a REG_EXPAND_SZ ("#%"), as the Event Log documents
# it; wixl writes every string as REG_SZ.
qor_msi_query("UPDATE `Registry` SET `Value` = '#%[INSTALLDIR]bin\\dumpconfig.exe' WHERE `Name` = 'EventMessageFile'")

# bin\ appended to the system PATH (=: set on install, -: the part removed on uninstall, *: the
# machine's variable; [~] the value already there), unless ADDTOPATH=0. wixl has neither the
# Environment table nor component conditions.
qor_msi_query("CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)"
  "UPDATE `Component` SET `Condition` = 'ADDTOPATH <> \"0\"' WHERE `Component` = 'ProgramOnPath'"
  "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
  "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)")
# Its value holds a semicolon, which a CMake list would split: one query of its own.
execute_process(COMMAND ${MSIBUILD} ${OUTPUT} -q
  "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('ProgramOnPath', '=-*PATH', '[~];[INSTALLDIR]bin', 'ProgramOnPath')"
  COMMAND_ERROR_IS_FATAL ANY)

# The File table's Version and Language of each binary with a version resource, read from the
# staged file (windres reads a PE's resources): wixl leaves both empty, so Windows Installer would
# treat our binaries as unversioned. A versioned file has no hash (MsiFileHash is for unversioned
# files only). A file without a version resource (headers, libstdc++, libgcc) stays unversioned.
set(queries)
foreach(part bin sdk)
  file(READ ${stage}/${part}.wxs fragment)
  string(REGEX MATCHALL "<File Id=\"[^\"]+\"[^>]* Source=\"[$][(]var[.]${part}[)]/[^\"]+\"" files "${fragment}")
  foreach(entry IN LISTS files)
    string(REGEX MATCH "Id=\"([^\"]+)\".* Source=\"[^/]+/([^\"]+)\"" found "${entry}")
    set(id ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    if(NOT path MATCHES "[.](dll|exe)$")
      continue()
    endif()
    execute_process(COMMAND ${WINDRES} -J coff -O rc -i ${stage}/${part}/${path}
      OUTPUT_VARIABLE resources ERROR_QUIET RESULT_VARIABLE unreadable)
    if(unreadable OR NOT resources MATCHES " FILEVERSION ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)")
      continue()
    endif()
    set(file_version ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}.${CMAKE_MATCH_4})
    if(NOT resources MATCHES "\"Translation\", (0x[0-9a-fA-F]+),")
      message(FATAL_ERROR "msi.cmake: ${path} has a version resource without a language")
    endif()
    math(EXPR language "${CMAKE_MATCH_1}")
    list(APPEND queries "UPDATE `File` SET `Version` = '${file_version}', `Language` = '${language}' WHERE `File` = '${id}'"
      "DELETE FROM `MsiFileHash` WHERE `File_` = '${id}'")
    message(STATUS "${path}: version ${file_version}, language ${language}")
  endforeach()
endforeach()
qor_msi_query(${queries})
message(STATUS "MSI: ${OUTPUT}")
