# Unpacks the package as a user would and runs what is inside:
#   cmake -D zip=ZIP -D symbols_zip=ZIP -D version=VERSION -D platform=win32|win64
#         -D epoch=SECONDS -D folder=FOLDER -D runner=RUNNER -D headless_job=EXE
#         -P unpack_and_run.cmake
# FOLDER is made afresh; the ZIPs' names carry VERSION and PLATFORM, and
# README.txt names the version, its own ZIP and the program's width (32-bit
# for win32, 64-bit for win64); the ZIP must hold exactly twinprimes.exe, README.txt and
# LICENSE, the two texts with Windows line ends only, every entry dated at
# EPOCH, the program 755 and the texts 644 (run with TZ=UTC: a ZIP's dates
# are read as local time); the symbols ZIP
# exactly twinprimes.exe.debug; every entry of both deflated and smaller
# than its file (zip_headers.cmake); SHA256SUMS beside them the sums of both, in
# the format `sha256sum -c` reads; then the unpacked
# program, started by the headless job in a folder of its own, must find the
# 8169 twin pairs up to 10^6 and end with exit code 0. RUNNER, its words
# joined by "|", runs a Windows program (Wine's wrapper; empty on Windows).
set(expected_files LICENSE README.txt twinprimes.exe)

foreach(archive "${zip}" "${symbols_zip}")
  get_filename_component(name "${archive}" NAME)
  if(NOT name MATCHES "^twinprimes-${version}-${platform}(-symbols)?\\.zip$")
    message(FATAL_ERROR "${name} does not name the version ${version} and the platform ${platform}")
  endif()
endforeach()

# Deflated, so that the download is no larger than it need be.
include(${CMAKE_CURRENT_LIST_DIR}/zip_headers.cmake)
foreach(archive "${zip}" "${symbols_zip}")
  check_deflated("${archive}")
endforeach()

file(REMOVE_RECURSE "${folder}")
file(MAKE_DIRECTORY "${folder}/unpacked" "${folder}/job" "${folder}/symbols")

# The symbols ZIP and the sums.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${symbols_zip}"
                WORKING_DIRECTORY "${folder}/symbols" RESULT_VARIABLE unpacked)
file(GLOB symbols LIST_DIRECTORIES true RELATIVE "${folder}/symbols" "${folder}/symbols/*")
if(NOT unpacked EQUAL 0 OR NOT symbols STREQUAL "twinprimes.exe.debug")
  message(FATAL_ERROR "${symbols_zip} holds \"${symbols}\", not exactly twinprimes.exe.debug")
endif()
get_filename_component(release_folder "${zip}" DIRECTORY)
set(expected_sums "")
foreach(archive "${zip}" "${symbols_zip}")
  file(SHA256 "${archive}" sum)
  get_filename_component(name "${archive}" NAME)
  string(APPEND expected_sums "${sum}  ${name}\n")
endforeach()
file(READ "${release_folder}/SHA256SUMS" sums)
if(NOT sums STREQUAL expected_sums)
  message(FATAL_ERROR "SHA256SUMS reads \"${sums}\", not \"${expected_sums}\"")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${zip}"
                WORKING_DIRECTORY "${folder}/unpacked" RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "${zip} could not be unpacked: ${unpacked}")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE "${folder}/unpacked" "${folder}/unpacked/*")
list(SORT files)
if(NOT files STREQUAL expected_files)
  message(FATAL_ERROR "the ZIP holds \"${files}\", not exactly \"${expected_files}\"")
endif()

# Each entry's permissions as the listing shows them, and its date as the
# unpacked file keeps it; a ZIP holds its dates to two seconds.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tvf "${zip}" OUTPUT_VARIABLE listing)
math(EXPR fixed_date "${epoch} - ${epoch} % 2")
foreach(entry "-rwxr-xr-x twinprimes.exe" "-rw-r--r-- README.txt" "-rw-r--r-- LICENSE")
  separate_arguments(entry)
  list(GET entry 0 mode)
  list(GET entry 1 file)
  string(REGEX MATCH "(^|\n)[^\n]* ${file}(\n|$)" line "${listing}")
  if(NOT line MATCHES "^\n?${mode} ")
    message(FATAL_ERROR "${file} is not listed as ${mode} in the ZIP: \"${line}\"")
  endif()
  file(TIMESTAMP "${folder}/unpacked/${file}" date "%s" UTC)
  if(NOT date STREQUAL fixed_date)
    message(FATAL_ERROR "${file} is dated ${date}, not at the build's fixed date ${fixed_date}")
  endif()
endforeach()

# The texts' bytes as " xx" each (file(READ) as text would drop the CRs).
foreach(text README.txt LICENSE)
  file(READ "${folder}/unpacked/${text}" bytes HEX)
  string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
  string(REPLACE " 0d 0a" "" without_crlf "${bytes}")
  string(FIND "${without_crlf}" " 0a" bare_line_feed)
  if(NOT bare_line_feed EQUAL -1 OR bytes STREQUAL without_crlf)
    message(FATAL_ERROR "${text} is empty or has line ends without a carriage return")
  endif()
endforeach()
file(READ "${folder}/unpacked/README.txt" readme)
string(FIND "${readme}" "version ${version}" named)
if(named EQUAL -1)
  message(FATAL_ERROR "README.txt does not name the version ${version}")
endif()
# Which program a user holds, once the text has left its ZIP.
string(REPLACE "win" "" width "${platform}")
get_filename_component(zip_name "${zip}" NAME)
string(FIND "${readme}" "came in ${zip_name}, with the ${width}-bit program." named)
if(named EQUAL -1)
  message(FATAL_ERROR "README.txt does not say it came in ${zip_name} with the ${width}-bit program")
endif()

string(REPLACE "|" ";" runner "${runner}")
execute_process(COMMAND ${runner} "${headless_job}" ../unpacked/twinprimes.exe 1000000 job.bmp
                WORKING_DIRECTORY "${folder}/job"
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
message("${output}${errors}")
if(NOT status EQUAL 0 OR NOT output MATCHES "Out.txt: 8169 lines")
  message(FATAL_ERROR "the unpacked program did not find the 8169 pairs up to 10^6 "
          "(headless job: ${status})")
endif()
