# The same bytes from every build of one commit, wherever and whenever it is
# built (the Windows tree): the program's and the archives' time stamps are
# the commit's time, and no path of the build machine goes into an object.
#
# twinprimes_source_date_epoch: SOURCE_DATE_EPOCH if the environment sets it,
# else the time of the checked-out commit, else 1980-01-01 (the earliest date
# a ZIP entry can hold). Read at configure time; a release is configured
# afresh from a clean checkout.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(twinprimes_source_date_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git log -1 --format=%ct
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE twinprimes_source_date_epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
  if(NOT git_status EQUAL 0 OR NOT twinprimes_source_date_epoch MATCHES "^[0-9]+$")
    set(twinprimes_source_date_epoch 315532800)
  endif()
endif()

# Our code carries debug information, so that a crash address in the
# shipped program reads back to a line of our source through the symbols
# kept apart (app/CMakeLists.txt); the checkout and the build tree appear in
# them as /twinprimes and /twinprimes-build, wherever they lie.
list(APPEND project_options -g
     -ffile-prefix-map=${CMAKE_SOURCE_DIR}=/twinprimes
     -ffile-prefix-map=${CMAKE_BINARY_DIR}=/twinprimes-build)

# The date as a file that changes only with the date: what carries it (the
# program's link) names it among its dependencies, so that a new date makes
# it again.
set(twinprimes_source_date_file ${CMAKE_BINARY_DIR}/source-date-epoch.txt)
file(CONFIGURE OUTPUT ${twinprimes_source_date_file} CONTENT "${twinprimes_source_date_epoch}\n")

# Runs a command with SOURCE_DATE_EPOCH set: the linker and objcopy then
# write it as the PE header's and the export table's time stamp.
set(twinprimes_at_source_date
    ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${twinprimes_source_date_epoch})
