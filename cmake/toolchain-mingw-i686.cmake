# Cross-compiles the Windows tree on Debian: 32-bit x86 PE executables built
# by mingw-w64 (the posix-threads variant), run under Wine by ctest
# (cmake/test-runner.cmake). cmake/cross-tools.cmake checks that the tools
# named here are installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER   i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  i686-w64-mingw32-windres)

# Libraries, headers and packages come from the mingw-w64 tree only, never
# from the host's (a host GoogleTest package is an x86-64 Linux library).
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
