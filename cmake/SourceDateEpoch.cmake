# The time that the built files carry (the package's files, the zip's
# entries), as SOURCE_DATE_EPOCH: the caller's, when the environment sets
# it; else the time of the last commit; else, in a tree without git (an
# unpacked source tarball), the date of the changelog's latest entry. The
# build's own clock never goes into a file, so that the same commit gives
# the same bytes whenever it is built.
# Sets QUIRALEN_SOURCE_DATE_EPOCH (seconds since 1970-01-01 UTC).
set(QUIRALEN_SOURCE_DATE_EPOCH "")
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(QUIRALEN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(epoch_origin "the environment")
elseif(EXISTS "${CMAKE_SOURCE_DIR}/.git")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE QUIRALEN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    set(epoch_origin "the last commit")
  endif()
endif()
if(QUIRALEN_SOURCE_DATE_EPOCH STREQUAL "")
  # The trailer line of the first entry: " -- NAME <MAIL>  Tue, 31 Dec 2002 14:46:00 +0100".
  file(STRINGS "${CMAKE_SOURCE_DIR}/packaging/changelog" trailer REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${trailer}")
  execute_process(COMMAND date -u -d "${changelog_date}" +%s
    OUTPUT_VARIABLE QUIRALEN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  set(epoch_origin "the changelog")
endif()
if(NOT QUIRALEN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH from ${epoch_origin} is no number of seconds: "
                      "\"${QUIRALEN_SOURCE_DATE_EPOCH}\"")
endif()
