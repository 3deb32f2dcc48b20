# The Windows build's cache sizes, read under Wine, must equal those the
# native build reads from the kernel of the same machine.
#   cmake -D native_probe=PATH -D windows_probe=PATH -D runner=PATH -P compare_cache_sizes.cmake
if(NOT EXISTS "${native_probe}")
  message(FATAL_ERROR "no native probe at ${native_probe}: build the native tree first "
                      "(cmake --preset native && cmake --build --preset native)")
endif()
execute_process(COMMAND "${native_probe}" OUTPUT_VARIABLE native RESULT_VARIABLE native_status)
execute_process(COMMAND "${runner}" "${windows_probe}" OUTPUT_VARIABLE windows
                RESULT_VARIABLE windows_status)
string(STRIP "${native}" native)
string(REPLACE "\r" "" windows "${windows}")
string(STRIP "${windows}" windows)
message(STATUS "level-1 data and level-2 bytes: native «${native}», Windows «${windows}»")
if(NOT native_status EQUAL 0 OR NOT windows_status EQUAL 0)
  message(FATAL_ERROR "a probe failed: native ${native_status}, Windows ${windows_status}")
endif()
if(native MATCHES "^0 " OR native MATCHES " 0$")
  message(FATAL_ERROR "the kernel tells no level-1 data or level-2 cache here: nothing to compare")
endif()
if(NOT native STREQUAL windows)
  message(FATAL_ERROR "the Windows build reads «${windows}», the native build «${native}»")
endif()
