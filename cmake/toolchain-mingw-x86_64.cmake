# Cross-compiles the 64-bit Windows tree on Debian: x86-64 PE32+ executables
# (cmake/toolchain-mingw.cmake).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
