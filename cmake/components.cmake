# The rooms of the code and what each may use.
#
# Sources include headers by their path from the top of the tree ("network/registry_text.h"), but
# the top of the tree is on no include path. Each room publishes its headers through a view of its
# own in the build tree (build/.../views/<room>/<folder>/<header>, links to the sources), and a
# room sees only the views of the rooms it names. An include of a room it does not name does not
# compile, so the rooms can only use each other in the order written down here.

set(QOR_VIEWS ${CMAKE_BINARY_DIR}/views)

# qor_header_view(TARGET SCOPE FOLDER...): TARGET's headers are the *.h of each FOLDER (not of its
# subfolders), included by their path from the top of the tree, by TARGET and, for SCOPE PUBLIC or
# INTERFACE, by whoever links TARGET.
function(qor_header_view target scope)
  set(view ${QOR_VIEWS}/${target})
  foreach(folder IN LISTS ARGN)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    file(MAKE_DIRECTORY ${view}/${folder})
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${view}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${view}>)
endfunction()

# qor_room(NAME FOLDER folder [USES target...] [EXPORTS target...]): the room in FOLDER as an
# object library of its *.cpp. USES names what its sources may include; EXPORTS what its own headers
# include, which whoever uses the room then sees too. What each system does its own way is in
# NAME_windows.cpp and NAME_posix.cpp, of which each build takes its own.
function(qor_room name)
  cmake_parse_arguments(ARG "" "FOLDER" "USES;EXPORTS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  add_library(${name} OBJECT ${sources})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  qor_header_view(${name} PUBLIC ${ARG_FOLDER})
  target_link_libraries(${name} PUBLIC ${ARG_EXPORTS} PRIVATE ${ARG_USES})
endfunction()

# qor_component(NAME FOLDER folder [USES target...] [EXPORTS target...]): a room of the module,
# linked into it, whose sources are built as the module's own.
function(qor_component name)
  qor_room(${name} ${ARGN})
  target_compile_definitions(${name} PRIVATE QORDUMPCONFIG_BUILD)
endfunction()
