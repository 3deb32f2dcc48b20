# Cross-compiles the 32-bit Windows tree on Debian: 32-bit x86 PE executables
# (cmake/toolchain-mingw.cmake).
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
