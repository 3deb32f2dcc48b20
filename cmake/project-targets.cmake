# Helpers that give every target of the project the same options.

# A library of our own sources, compiled with the project's options.
function(twinprimes_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE ${project_options})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# The time one test may take, by its kind, so that a test that hangs is cut
# off soon (the mutation check meets many). Each is the slowest correct run
# seen on two busy cores (2026-12-25: the test command pinned to two cores
# with a run of the Windows tests beside it) times a margin:
#   pure     the pure core, and the Win32 conversions, natively or under Wine
#            (slowest 4.5 s: the sanitized random limits)
#   dialog   in-process Win32 code: the engine's files and whole jobs, the
#            toolkit's dialogs, the program's dialog (slowest 1.6 s)
#   program  the real twinprimes.exe in a process of its own (slowest 23.9 s:
#            a paste of 100 000 digits; a job at 10^6 takes 2-6 s)
# The long checks (scripts/long-checks.sh) run their long cases directly, not
# through ctest.
set(twinprimes_test_timeout_pure 20)
set(twinprimes_test_timeout_dialog 45)
set(twinprimes_test_timeout_program 55)
#   slow     the tests named as SLOW: the pastes of tens of thousands of
#            characters into the limit box (32 s alone on two cores, over
#            55 s beside the other end-to-end tests)
set(twinprimes_test_timeout_slow 150)

# The folders (app, convert, engine) whose seams.cpp a test program holds,
# compiled from SOURCES or in a library of LIBS or of the libraries they link:
# the seam check refers to those folders' seams (tests/support/seam_check.cpp).
function(twinprimes_held_seam_folders out sources libs)
  set(all_sources ${sources})
  set(pending ${libs})
  set(visited "")
  while(pending)
    list(POP_FRONT pending lib)
    # A static library's private links appear as $<LINK_ONLY:name>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(NOT TARGET ${lib} OR lib IN_LIST visited)
      continue()
    endif()
    list(APPEND visited ${lib})
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(lib_sources ${lib} SOURCES)
      get_target_property(lib_dir ${lib} SOURCE_DIR)
      foreach(source IN LISTS lib_sources)
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${lib_dir})
        list(APPEND all_sources ${source})
      endforeach()
    endif()
    get_target_property(lib_links ${lib} INTERFACE_LINK_LIBRARIES)
    if(lib_links)
      list(APPEND pending ${lib_links})
    endif()
  endwhile()
  set(folders "")
  foreach(folder app convert engine)
    if("${CMAKE_SOURCE_DIR}/${folder}/seams.cpp" IN_LIST all_sources)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# A GoogleTest program. In the native tree it is built twice, the second time
# with its sources under AddressSanitizer + UndefinedBehaviorSanitizer, so that
# every test also runs sanitized. SOURCES are the test files and the project
# sources under test (compiled into the program so that they are sanitized too).
# FOCUS lists the tests (GoogleTest patterns) that need the keyboard focus or
# the foreground window, or type into a window: in the Windows tree each of
# them runs in a Wine desktop of its own (tests/support/own_desktop_run.cpp),
# since programs in one desktop take the focus from each other; all carry the
# label "focus", so that `ctest -L focus` runs them alone.
# SERIAL marks a program whose tests send real input (SendInput) to a desktop
# they make the input desktop: no other test runs beside them, since a desktop
# that another test makes or shows meanwhile can take that input (a click on
# Start then lands elsewhere); they carry the label "real-input".
# KIND (pure, dialog or program; pure when not given) sets each test's time
# limit from the table above; the tests that SLOW lists (GoogleTest patterns)
# get the slow one.
function(twinprimes_test name)
  cmake_parse_arguments(arg "SERIAL" "KIND" "SOURCES;LIBS;FOCUS;SLOW" ${ARGN})
  if(NOT arg_KIND)
    set(arg_KIND pure)
  endif()
  if(NOT DEFINED twinprimes_test_timeout_${arg_KIND})
    message(FATAL_ERROR "twinprimes_test(${name}): no test kind ${arg_KIND}")
  endif()
  set(test_properties TIMEOUT ${twinprimes_test_timeout_${arg_KIND}})
  if(arg_SERIAL)
    list(APPEND test_properties RUN_SERIAL TRUE LABELS real-input)
  endif()
  set(test_main_sources ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp
                        ${CMAKE_SOURCE_DIR}/tests/support/seam_check.cpp)
  if(WIN32)
    list(APPEND test_main_sources ${CMAKE_SOURCE_DIR}/tests/support/thread_setup_wait.cpp
                                  ${CMAKE_SOURCE_DIR}/tests/support/test_time.cpp)
  endif()
  # Each test learns its own limit, so that its waits end within it
  # (tests/support/test_time.h).
  set(limit_arg --twinprimes_time_limit=${twinprimes_test_timeout_${arg_KIND}})
  set(slow_limit_arg --twinprimes_time_limit=${twinprimes_test_timeout_slow})
  set(test_sources "")
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND test_sources ${source})
  endforeach()
  twinprimes_held_seam_folders(seam_folders "${test_sources}" "${arg_LIBS}")
  set(seam_definitions "")
  foreach(folder IN LISTS seam_folders)
    string(TOUPPER ${folder} folder)
    list(APPEND seam_definitions TWINPRIMES_HOLDS_${folder}_SEAMS)
  endforeach()
  set(variants plain)
  if(NOT WIN32)
    list(APPEND variants sanitized)
  endif()
  foreach(variant IN LISTS variants)
    set(target ${name})
    set(prefix "")
    if(variant STREQUAL "sanitized")
      set(target ${name}_sanitized)
      set(prefix "sanitized.")
    endif()
    add_executable(${target} ${arg_SOURCES} ${test_main_sources})
    target_compile_options(${target} PRIVATE ${project_options})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE GTest::gtest ${arg_LIBS})
    # Which folders' seams the seam check holds.
    target_compile_definitions(${target} PRIVATE ${seam_definitions})
    if(variant STREQUAL "sanitized")
      set(san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
      target_compile_options(${target} PRIVATE ${san})
      target_compile_definitions(${target} PRIVATE TWINPRIMES_CHECKS)
      target_link_options(${target} PRIVATE ${san})
    endif()
    if(NOT arg_FOCUS AND NOT arg_SLOW)
      gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_MODE PRE_TEST
                           DISCOVERY_TIMEOUT 120 EXTRA_ARGS ${limit_arg}
                           PROPERTIES ${test_properties})
      continue()
    endif()
    set(set_apart ${arg_FOCUS} ${arg_SLOW})
    list(JOIN set_apart ":" set_apart_filter)
    gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 120 TEST_FILTER "-${set_apart_filter}"
                         EXTRA_ARGS ${limit_arg} PROPERTIES ${test_properties})
    if(arg_SLOW)
      list(JOIN arg_SLOW ":" slow_filter)
      gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_MODE PRE_TEST
                           DISCOVERY_TIMEOUT 120 TEST_FILTER "${slow_filter}"
                           TEST_LIST ${target}_SLOW_TESTS EXTRA_ARGS ${slow_limit_arg}
                           PROPERTIES ${test_properties} TIMEOUT ${twinprimes_test_timeout_slow})
    endif()
    if(NOT arg_FOCUS)
      continue()
    endif()
    list(JOIN arg_FOCUS ":" focus_filter)
    set(focus_properties LABELS focus)
    if(WIN32)
      add_dependencies(${target} own_desktop_run)
      list(APPEND focus_properties
           ENVIRONMENT "TWINPRIMES_OWN_DESKTOP=$<TARGET_FILE:own_desktop_run>")
    endif()
    gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 120 TEST_FILTER "${focus_filter}"
                         TEST_LIST ${target}_FOCUS_TESTS EXTRA_ARGS ${limit_arg}
                         PROPERTIES ${test_properties} ${focus_properties})
  endforeach()
endfunction()

# A Windows program of the tests that starts the real twinprimes.exe: it is
# built after the program and learns its path in the build tree as it sees
# it (under Wine on the Z: drive: cmake/test-runner.cmake).
function(twinprimes_drives_program target)
  add_dependencies(${target} twinprimes)
  target_compile_definitions(${target} PRIVATE
      "TWINPRIMES_PROGRAM_PATH=\"${build_tree_drive}$<TARGET_FILE:twinprimes>\"")
endfunction()
