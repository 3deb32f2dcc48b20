# Where the Windows tree's test programs run. Cross-compiled from Linux, ctest
# runs them under Wine, in a prefix of this build tree's own; built on
# Windows, they run directly. build_tree_drive is what a Windows program of
# the tree puts in front of a path of the build tree to reach it: Wine's Z:
# drive holds the Linux root, and on Windows the path has its drive already.
set(build_tree_drive "")
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX))
  return()
endif()

# Found already by cmake/cross-tools.cmake, which says how to install it.
find_program(TWINPRIMES_TOOL_wine wine REQUIRED)
# The tests run inside a session of scripts/wine-session.sh, which makes the
# prefix of the kind it is given (build/windows/wineprefix-win32 or -win64)
# and sets Wine's environment.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)
set(build_tree_drive "Z:")
