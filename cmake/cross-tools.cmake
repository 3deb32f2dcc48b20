# The tools of a cross build from Debian (cmake/toolchain-mingw.cmake) for
# twinprimes_cross_processor (i686 or x86_64): the mingw-w64 compiler and
# resource compiler, and Wine, which runs the tests. Included before
# project(), so that what is missing is told in one message with the command
# that installs it, before CMake's own search for a compiler fails in many
# lines and leaves a tree half made.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-triplet.cmake)
twinprimes_mingw_triplet(triplet ${twinprimes_cross_processor})
set(missing_tools "")
foreach(tool ${triplet}-g++-posix ${triplet}-windres wine)
  string(MAKE_C_IDENTIFIER "TWINPRIMES_TOOL_${tool}" variable)
  find_program(${variable} ${tool})
  if(NOT ${variable})
    list(APPEND missing_tools ${tool})
    unset(${variable} CACHE)
  endif()
endforeach()
if(missing_tools)
  # Debian spells the processor x86-64 in its package names; Wine's 64-bit
  # part is wine64, its 32-bit part wine32 of the i386 architecture.
  string(REPLACE "_" "-" package_processor ${twinprimes_cross_processor})
  set(wine_part wine32:i386)
  if(twinprimes_cross_processor STREQUAL "x86_64")
    set(wine_part wine64)
  endif()
  list(JOIN missing_tools ", " missing_list)
  message(FATAL_ERROR "The cross build needs tools that are not installed: ${missing_list}. "
          "Install them with\n"
          "  sudo scripts/setup.sh\n"
          "or: sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install "
          "g++-mingw-w64-${package_processor}-posix binutils-mingw-w64-${package_processor} "
          "wine ${wine_part} fonts-wine xvfb")
endif()
