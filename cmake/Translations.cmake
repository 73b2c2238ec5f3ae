# The translations of the user interface (Qt Linguist .ts files).
#
#   ql_translations(<target> TS <file.ts> DIRS <folder>...)
#     The build compiles <file.ts> with lrelease and embeds the .qm in
#     <target> as ":/i18n/<name>.qm". `make translations` refreshes the .ts
#     from the sources below DIRS (folders of the tree) with lupdate; the
#     normal build never rewrites a .ts. The lupdate arguments are also
#     written to <build>/translations/<name>.lupdate, one a line, so the
#     translation tests look at the sources exactly as lupdate does.

# Without source locations a .ts changes only where its texts change, which
# keeps merges of it small; strings gone from the sources leave it.
set(QL_LUPDATE_OPTIONS -silent -locations none -no-obsolete)

function(ql_translations target)
  cmake_parse_arguments(A "" "TS" "DIRS" ${ARGN})
  if(NOT TARGET ${target} OR NOT TARGET Qt6::lrelease)
    return()
  endif()
  get_filename_component(name ${A_TS} NAME_WE)
  qt6_add_lrelease(${target} TS_FILES ${A_TS} QM_FILES_OUTPUT_VARIABLE qm NO_GLOBAL_TARGET OPTIONS -silent)
  qt6_add_resources(${target} ${name}_qm PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${qm})

  set(args ${QL_LUPDATE_OPTIONS} -I ${CMAKE_SOURCE_DIR})
  foreach(dir IN LISTS A_DIRS)
    list(APPEND args ${CMAKE_SOURCE_DIR}/${dir})
  endforeach()
  add_custom_target(${name}_lupdate
    COMMAND Qt6::lupdate ${args} -ts ${A_TS}
    COMMENT "Refreshing ${A_TS}"
    VERBATIM)
  if(NOT TARGET translations)
    add_custom_target(translations)
  endif()
  add_dependencies(translations ${name}_lupdate)
  list(JOIN args "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/translations/${name}.lupdate
       CONTENT "$<TARGET_FILE:Qt6::lupdate>\n${lines}\n")
endfunction()
