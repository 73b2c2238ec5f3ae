# The layering rules of the tree, run as a test:
#   cmake -DSOURCE_DIR=<tree> -DCORE_LINKS=<build>/ql-core-links.txt
#         [-DLINKS=<build>/ql-links.txt] [-DQT_WIDGETS_DIR=<QtWidgets headers>]
#         -P CheckLayering.cmake
#
# - platform/ is the bottom layer: it includes nothing from common/,
#   quillane/ or ombrevane/;
# - common/ (outside common/widgets) is shared by both programs and
#   includes neither of them; common/thumbs includes no Qt widget header and
#   nothing from common/widgets (QT_WIDGETS_DIR names the headers);
# - ombrevane/ does not include quillane/; its canvas tools (ombrevane/ui/
#   tools) include nothing else of ombrevane/ui; its property panels
#   (ombrevane/ui/panels) reach the canvas only through the tools' host
#   interface and include no page, canvas or dialog; no window includes the
#   application class (ombrevane/ui/tessivarapp.h);
# - inside quillane/: the document includes no render, layout, editor or
#   shell code; render includes no layout, editor or shell code; the editor
#   and the page layout sit side by side and never include each other, nor
#   link each other (LINKS lists what every library links); print/
#   includes neither the page window (layout/), the editor nor the main
#   window (shell/);
# - no core (headless) library links QtWidgets, directly or through another
#   library (CORE_LINKS lists what each links, written when configuring).
# Each broken rule is reported with the file and line or the library.

if(NOT SOURCE_DIR OR NOT CORE_LINKS)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DCORE_LINKS=... -P CheckLayering.cmake")
endif()

set(problems "")

# check_includes(<folder> <forbidden-regex> [EXCEPT <subfolder-regex>]
#                [ALLOW <included-folder-regex>])
# Both patterns name a folder or a file. EXCEPT leaves files of the folder
# out; ALLOW lets through includes that the forbidden pattern would
# otherwise catch.
function(check_includes folder forbidden)
  cmake_parse_arguments(A "" "EXCEPT;ALLOW" "" ${ARGN})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp
       ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
  set(found "")
  foreach(file IN LISTS files)
    if(A_EXCEPT AND file MATCHES "${A_EXCEPT}")
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden})[/\">]")
    foreach(line IN LISTS lines)
      if(A_ALLOW AND line MATCHES "[<\"](${A_ALLOW})[/\">]")
        continue()
      endif()
      string(STRIP "${line}" line)
      list(APPEND found "${file}: ${line}")
    endforeach()
  endforeach()
  set(found ${found} PARENT_SCOPE)
endfunction()

# check_widget_headers(<folder>): the includes of Qt widget headers in the
# folder, <QtWidgets/...> or a name the QtWidgets header folder holds.
function(check_widget_headers folder)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  set(found "")
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<[^>]+>")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^<]*<([^>]+)>.*$" "\\1" header "${line}")
      if(header MATCHES "^QtWidgets(/|$)" OR (QT_WIDGETS_DIR AND EXISTS "${QT_WIDGETS_DIR}/${header}"))
        string(STRIP "${line}" line)
        list(APPEND found "${file}: ${line}")
      endif()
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
check_includes(common/thumbs "common/widgets")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (common/thumbs/ includes nothing from common/widgets/)\n")
endforeach()
check_widget_headers(common/thumbs)
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (common/thumbs/ includes no Qt widget header)\n")
endforeach()
check_includes(ombrevane "quillane")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (ombrevane/ does not include quillane/)\n")
endforeach()
check_includes(ombrevane/ui/tools "ombrevane/ui" ALLOW "ombrevane/ui/tools")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (the canvas tools include no other part of ombrevane/ui/)\n")
endforeach()
check_includes(ombrevane/ui/panels "ombrevane/ui"
               ALLOW "ombrevane/ui/(panels|tools/canvashost[.]h|examplepicture[.]h)")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (the property panels reach the canvas only through its host interface)\n")
endforeach()
check_includes(ombrevane/ui "ombrevane/ui/tessivarapp[.]h" EXCEPT "^ombrevane/ui/tessivarapp[.]cpp$")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (no window of ombrevane/ui/ includes the application)\n")
endforeach()
check_includes(quillane/document "quillane/(render|layout|editor|shell)")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (quillane/document/ includes no render, layout, editor or shell code)\n")
endforeach()
check_includes(quillane/render "quillane/(layout|editor|shell)")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (quillane/render/ includes no layout, editor or shell code)\n")
endforeach()
check_includes(quillane/editor "quillane/layout")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (quillane/editor/ and quillane/layout/ never include each other)\n")
endforeach()
check_includes(quillane/layout "quillane/editor")
foreach(f IN LISTS found)
  string(APPEND problems "  ${f}  (quillane/editor/ and quillane/layout/ never include each other)\n")
endforeach()

# Libraries that sit side by side: neither links the other.
if(LINKS)
  file(STRINGS ${LINKS} all_links)
  foreach(pair IN ITEMS "quillane_editor:quillane_layout" "quillane_layout:quillane_editor")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 lib)
    list(GET pair 1 other)
    foreach(entry IN LISTS all_links)
      if(entry MATCHES "^${lib}=(.*)$")
        string(REPLACE "," ";" deps "${CMAKE_MATCH_1}")
        list(FIND deps ${other} at)
        if(at GREATER -1)
          string(APPEND problems "  library ${lib} links ${other} (the two sit side by side)\n")
        endif()
      endif()
    endforeach()
  endforeach()
endif()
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
