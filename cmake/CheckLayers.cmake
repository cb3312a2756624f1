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

function(layer_of path out_rank out_name)
  if(path MATCHES "^(run|report)/base/")
    set(${out_rank} 0 PARENT_SCOPE)
    set(${out_name} base PARENT_SCOPE)
  elseif(path MATCHES "^console/")
    set(${out_rank} 1 PARENT_SCOPE)
    set(${out_name} console PARENT_SCOPE)
  elseif(path MATCHES "^data/")
    set(${out_rank} 2 PARENT_SCOPE)
    set(${out_name} data PARENT_SCOPE)
  elseif(path MATCHES "^rating/")
    set(${out_rank} 3 PARENT_SCOPE)
    set(${out_name} rating PARENT_SCOPE)
  elseif(path MATCHES "^report/")
    set(${out_rank} 3 PARENT_SCOPE)
    set(${out_name} report PARENT_SCOPE)
  elseif(path MATCHES "^run/")
    set(${out_rank} 4 PARENT_SCOPE)
    set(${out_name} run PARENT_SCOPE)
  else()
    set(${out_rank} -1 PARENT_SCOPE)
    set(${out_name} unknown PARENT_SCOPE)
  endif()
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
