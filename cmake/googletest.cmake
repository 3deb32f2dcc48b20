# GoogleTest, found rather than assumed: an installed package first (MSYS2's
# mingw-w64-i686-gtest or mingw-w64-x86_64-gtest, vcpkg, a distribution's),
# else built from a source folder with this tree's compiler. The folder is
# TWINPRIMES_GTEST_SOURCE, by default looked for where distributions put
# GoogleTest's source.

find_package(GTest CONFIG QUIET)
if(GTest_FOUND)
  message(STATUS "GoogleTest: the package in ${GTest_DIR}")
  return()
endif()

# The source folder holds googletest/ (Debian's googletest package keeps it in
# <prefix>/src/googletest). It is a folder of this host, also when
# cross-compiling, so the cross tree's find root does not apply.
find_path(TWINPRIMES_GTEST_SOURCE
    NAMES googletest/include/gtest/gtest.h
    PATH_SUFFIXES src/googletest src/gtest share/googletest
    NO_CMAKE_FIND_ROOT_PATH
    DOC "GoogleTest's source folder (holding googletest/), used when no GoogleTest package is found")
if(NOT EXISTS "${TWINPRIMES_GTEST_SOURCE}/googletest/include/gtest/gtest.h")
  message(FATAL_ERROR "GoogleTest was not found, neither as a package nor as source. Either\n"
          "  install it: on Debian `sudo scripts/setup.sh` (or `sudo apt-get install googletest`),\n"
          "  in an MSYS2 MINGW32 shell `pacman -S mingw-w64-i686-gtest`, in MINGW64\n"
          "  `pacman -S mingw-w64-x86_64-gtest`;\n"
          "or name its source folder (the one holding googletest/):\n"
          "  cmake -DTWINPRIMES_GTEST_SOURCE=<folder> ...")
endif()

message(STATUS "GoogleTest: built from ${TWINPRIMES_GTEST_SOURCE}")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${TWINPRIMES_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
