# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# thread variant of g++-mingw-w64-x86-64): cmake -DCMAKE_TOOLCHAIN_FILE=
# this file. The tests run under wine, with the prefix that the build
# folder keeps (WINEPREFIX, set by whoever runs them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The cross-built tests and programs run under wine.
find_program(QUIRALEN_WINE NAMES wine64 wine)
if(QUIRALEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUIRALEN_WINE})
endif()
