# What both Windows trees cross-compiled on Debian share: PE executables built
# by mingw-w64 (the posix-threads variant), run under Wine by ctest
# (cmake/test-runner.cmake). Included by toolchain-mingw-i686.cmake and
# toolchain-mingw-x86_64.cmake, which set CMAKE_SYSTEM_PROCESSOR; the tools
# are named by its triplet (cmake/mingw-triplet.cmake), and
# cmake/cross-tools.cmake checks that they are installed.
set(CMAKE_SYSTEM_NAME Windows)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-triplet.cmake)
twinprimes_mingw_triplet(triplet ${CMAKE_SYSTEM_PROCESSOR})

set(CMAKE_C_COMPILER   ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER  ${triplet}-windres)

# Libraries, headers and packages come from the mingw-w64 tree only, never
# from the host's (a host GoogleTest package is an x86-64 Linux library).
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
