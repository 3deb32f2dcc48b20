# The reference sieve library (Debian's libprimesieve-dev), used only by the
# native benchmark and the comparison test. When it is found, the interface
# target reference_sieve links it; without it those two are not built.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(REFERENCE_SIEVE QUIET primesieve)
endif()
find_library(reference_sieve_library primesieve HINTS ${REFERENCE_SIEVE_LIBRARY_DIRS})
find_path(reference_sieve_include primesieve.hpp HINTS ${REFERENCE_SIEVE_INCLUDE_DIRS})
if(reference_sieve_library AND reference_sieve_include)
  add_library(reference_sieve INTERFACE)
  target_include_directories(reference_sieve SYSTEM INTERFACE ${reference_sieve_include})
  target_link_libraries(reference_sieve INTERFACE ${reference_sieve_library})
else()
  message(STATUS "primesieve not found: the sieve benchmark and the comparison with the reference sieve are not built")
endif()
