# The layering rules of the tree, run as a test:
#   cmake -DSOURCE_DIR=<tree> -DCORE_LINKS=<build>/ql-core-links.txt -P CheckLayering.cmake
#
# - platform/ is the bottom layer: it includes nothing from common/,
#   quillane/ or ombrevane/;
# - common/ (outside common/widgets) is shared by both programs and
#   includes neither of them;
# - ombrevane/ does not include quillane/;
# - quillane/print/ includes neither the page window (layout/), the editor
#   nor the main window (shell/);
# - no core (headless) library links QtWidgets, directly or through another
#   library (CORE_LINKS lists what each links, written when configuring).
# Each broken rule is reported with the file and line or the library.

if(NOT SOURCE_DIR OR NOT CORE_LINKS)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DCORE_LINKS=... -P CheckLayering.cmake")
endif()

set(problems "")

# check_includes(<folder> <forbidden-regex> [EXCEPT <subfolder-regex>])
function(check_includes folder forbidden)
  cmake_parse_arguments(A "" "EXCEPT" "" ${ARGN})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp
       ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
  set(found "")
  foreach(file IN LISTS files)
    if(A_EXCEPT AND file MATCHES "${A_EXCEPT}")
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden})/")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      list(APPEND found "${file}: ${line}")
    endforeach()
  endforeach()
  set(found ${found} PARENT_SCOPE)
endfunction()

check_includes(platform "common|quillane|ombrevane")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (platform/ includes nothing above it)\n")
endforeach()
check_includes(common "quillane|ombrevane" EXCEPT "^common/widgets/")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (common/ includes neither program)\n")
endforeach()
check_includes(ombrevane "quillane")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (ombrevane/ does not include quillane/)\n")
endforeach()
check_includes(quillane/print "quillane/(layout|editor|shell)")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (printing needs no page window, editor or main window)\n")
endforeach()

file(STRINGS ${CORE_LINKS} graph)
if(NOT graph)
  string(APPEND problems "  ${CORE_LINKS} lists no core library\n")
endif()
foreach(entry IN LISTS graph)
  string(REGEX REPLACE "=.*" "" lib "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" deps "${entry}")
  string(REPLACE "," ";" deps "${deps}")
  foreach(dep IN LISTS deps)
    if(dep MATCHES "Qt[0-9]*::Widgets|Qt[0-9]*Widgets")
      string(APPEND problems "  library ${lib} links ${dep} (core libraries are headless)\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Layering broken:\n${problems}")
endif()
message(STATUS "layering holds")
