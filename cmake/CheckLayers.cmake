# Fails when a unit includes the header of a layer above its own, or of a
# sibling layer. Run by the build before the libraries are compiled:
#   cmake -DSOURCE_DIR=src -P cmake/CheckLayers.cmake
#
# The layers, bottom to top (a folder's layer is that of its longest match):
#   0  run/base, report/base     what every layer uses
#   1  console                   the screen, the keyboard, the terminal
#   2  data                      the tables, the name table, the reader
#   3  rating | report           the computation | the three reports
#   4  run                       the run sequence and the program's entry
# A unit may include headers of its own layer and of the layers below it;
# rating and report stand side by side and include nothing of each other.

# Each folder with its rank and layer, the more particular folders first.
set(kLayers
  "run/base/;0;base" "report/base/;0;base" "console/;1;console" "data/;2;data"
  "rating/;3;rating" "report/;3;report" "run/;4;run")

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

file(GLOB_RECURSE units RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cc)
set(violations "")
foreach(unit IN LISTS units)
  layer_of(${unit} rank name)
  if(rank EQUAL -1)
    string(APPEND violations "\n  ${unit}: in no layer")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${unit} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
    layer_of(${header} headerRank headerName)
    if(headerRank EQUAL -1)
      string(APPEND violations "\n  ${unit}: includes ${header}, which is in no layer")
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
