# Fails when a unit includes the header of a layer above its own, or of a
# sibling layer. Run by the build before the libraries are compiled:
#   cmake -DSOURCE_DIR=src -P cmake/CheckLayers.cmake
#
# A unit may include headers of its own layer and of the layers below it;
# layers of the same rank stand side by side and include nothing of each
# other. Every spelling of an include counts: "..." and <...>, blanks and
# tabs around the # and before the name, a comment between them, a line
# joined to the next by a backslash, include_next, and a name that goes up
# and down again ("console/../data/tables.h"). A <...> name in no layer is a
# header of the system unless it names a file of the tree; a "..." name in
# no layer, a name that leaves the tree and an include through a macro are
# refused.

# The layers, bottom to top: each folder of SOURCE_DIR with its rank and its
# layer's name. A path is in the first folder it starts with. This table is
# the one place that names them.
set(kLayers
  "base/;0;base"           # what every layer uses
  "console/;1;console"     # the screen, the keyboard, the terminal
  "data/;2;data"           # the tables, the name table, the reader
  "explain/;3;explain"     # why a run failed, what it warns of
  "rating/;4;rating"       # the computation
  "report/;4;report"       # the three reports
  "run/;5;run")            # the run sequence and the program's entry

# The rank and the name of the layer that holds a path (-1 and "unknown" for
# none).
function(layer_of path out_rank out_name)
  set(${out_rank} -1 PARENT_SCOPE)
  set(${out_name} unknown PARENT_SCOPE)
  list(LENGTH kLayers count)
  math(EXPR last "${count} - 1")
  foreach(at RANGE 0 ${last} 3)
    math(EXPR rankAt "${at} + 1")
    math(EXPR nameAt "${at} + 2")
    list(GET kLayers ${at} folder)
    string(LENGTH "${folder}" length)
    string(SUBSTRING "${path}" 0 ${length} start)
    if(start STREQUAL folder)
      list(GET kLayers ${rankAt} rank)
      list(GET kLayers ${nameAt} name)
      set(${out_rank} ${rank} PARENT_SCOPE)
      set(${out_name} ${name} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: SOURCE_DIR is not set")
endif()

# A comment that opens and closes on the line; the preprocessor reads it as
# one blank.
set(kComment "/\\*([^*]|\\*+[^*/])*\\*+/")
# The directive up to the name: what follows it is "name", <name> or a
# macro.
set(kDirective "^[ \t]*#[ \t]*include(_next)?[ \t]*")

file(GLOB_RECURSE units RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cc)
set(violations "")
foreach(unit IN LISTS units)
  layer_of(${unit} rank name)
  if(rank EQUAL -1)
    string(APPEND violations "\n  ${unit}: in no layer")
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${unit} content)
  string(REPLACE "\r" "" content "${content}")
  # A backslash at the end of a line joins the next one to it, as in the
  # preprocessor.
  string(REPLACE "\\\n" "" content "${content}")
  # Brackets, semicolons and backslashes would cut or join the list of
  # lines; no header's name holds one.
  string(REPLACE "[" " " content "${content}")
  string(REPLACE "]" " " content "${content}")
  string(REPLACE ";" " " content "${content}")
  string(REPLACE "\\" " " content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include")
      continue()
    endif()
    string(REGEX REPLACE "${kComment}" " " line "${line}")
    if(NOT line MATCHES "${kDirective}")
      continue()
    endif()
    if(line MATCHES "${kDirective}\"([^\"]+)\"")
      set(quoted TRUE)
    elseif(line MATCHES "${kDirective}<([^>]+)>")
      set(quoted FALSE)
    else()
      string(STRIP "${line}" line)
      string(APPEND violations "\n  ${unit}: \"${line}\" names no header the check can follow")
      continue()
    endif()
    cmake_path(SET header NORMALIZE "${CMAKE_MATCH_2}")
    layer_of("${header}" headerRank headerName)
    if(headerRank EQUAL -1)
      if(quoted OR header MATCHES "^(\\.\\./|/)" OR EXISTS ${SOURCE_DIR}/${header})
        string(APPEND violations "\n  ${unit}: includes ${header}, which is in no layer")
      endif()
    elseif(headerRank GREATER rank OR
           (headerRank EQUAL rank AND NOT headerName STREQUAL name))
      string(APPEND violations
             "\n  ${unit} (${name}) includes ${header} (${headerName})")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "A lower layer includes a header of an upper one:${violations}")
endif()
