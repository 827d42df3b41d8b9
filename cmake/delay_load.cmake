# Windows: DLLs a program loads when it first calls one of their functions, not when it starts,
# for the commands that never call them. Under Wine the window system's DLLs (user32, gdi32)
# take 30 ms or more to load; a merge or a diff asks nothing of them or of the module.
#
#   qor_delay_load(program SYSTEM user32 gdi32 MODULES QORDumpConfig)
#
# SYSTEM names the toolchain's import libraries (-luser32): their delay-import libraries take
# their names in a folder searched first, so that every -luser32 of the program finds them.
# MODULES names DLL targets of the build, linked in their delay-import library, after which the
# ordinary one has nothing left to give. The program is checked after each link: an import taken
# from an ordinary library after all fails the build. A function of a DLL that cannot be loaded
# then raises an exception at its call; the program says what it wants in a failure hook.
include_guard()

set(QOR_DELAY_LIBRARY_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/delay_library.cmake)
set(QOR_CHECK_IMPORTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_imports.cmake)

function(qor_delay_load program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SYSTEM;MODULES")
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${program}-delay-load)
  set(tool -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -P ${QOR_DELAY_LIBRARY_SCRIPT})
  set(libraries)
  set(dlls)
  foreach(name IN LISTS arg_SYSTEM)
    find_library(QOR_IMPORT_${name} NAMES ${name} REQUIRED NO_CACHE)
    set(library ${folder}/system/lib${name}.a)
    add_custom_command(OUTPUT ${library}
      COMMAND ${CMAKE_COMMAND} -DIMPORT=${QOR_IMPORT_${name}} -DDLL=${name}.dll -DOUTPUT=${library} ${tool}
      DEPENDS ${QOR_IMPORT_${name}} ${QOR_DELAY_LIBRARY_SCRIPT} WORKING_DIRECTORY ${folder}/system VERBATIM)
    list(APPEND libraries ${library})
    list(APPEND dlls ${name}.dll)
  endforeach()
  foreach(module IN LISTS arg_MODULES)
    set(library ${folder}/lib${module}.delay.a)
    add_custom_command(OUTPUT ${library}
      COMMAND ${CMAKE_COMMAND} -DIMPORT=$<TARGET_LINKER_FILE:${module}> -DDLL=$<TARGET_FILE_NAME:${module}>
              -DOUTPUT=${library} ${tool}
      DEPENDS ${module} $<TARGET_LINKER_FILE:${module}> ${QOR_DELAY_LIBRARY_SCRIPT} WORKING_DIRECTORY ${folder}
      VERBATIM)
    list(APPEND libraries ${library})
    list(APPEND dlls $<TARGET_FILE_NAME:${module}>)
    target_link_libraries(${program} PRIVATE ${library})
  endforeach()
  file(MAKE_DIRECTORY ${folder}/system)
  add_custom_target(${program}_delay_load DEPENDS ${libraries})
  add_dependencies(${program} ${program}_delay_load)
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${libraries})
  target_link_directories(${program} BEFORE PRIVATE ${folder}/system)
  add_custom_command(TARGET ${program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DFILE=$<TARGET_FILE:${program}> "-DABSENT=${dlls}"
            -P ${QOR_CHECK_IMPORTS_SCRIPT}
    VERBATIM)
endfunction()
