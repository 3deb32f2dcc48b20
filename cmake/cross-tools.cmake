# The tools of the cross build from Debian (cmake/toolchain-mingw-i686.cmake):
# the mingw-w64 compiler and resource compiler, and Wine, which runs the
# tests. Included before project(), so that what is missing is told in one
# message with the command that installs it, before CMake's own search for a
# compiler fails in many lines and leaves a tree half made.
set(missing_tools "")
foreach(tool i686-w64-mingw32-g++-posix i686-w64-mingw32-windres wine)
  string(MAKE_C_IDENTIFIER "TWINPRIMES_TOOL_${tool}" variable)
  find_program(${variable} ${tool})
  if(NOT ${variable})
    list(APPEND missing_tools ${tool})
    unset(${variable} CACHE)
  endif()
endforeach()
if(missing_tools)
  list(JOIN missing_tools ", " missing_list)
  message(FATAL_ERROR "The cross build needs tools that are not installed: ${missing_list}. "
          "Install them with\n"
          "  sudo scripts/setup.sh\n"
          "or: sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install "
          "g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 fonts-wine xvfb")
endif()
