# Makes the release files of the Windows tree, the same bytes from every
# build of one commit:
#   cmake -D out=DIR -D name=NAME -D epoch=SECONDS -D program=EXE -D symbols=DEBUG
#         -D texts=README.txt;LICENSE -P make_archives.cmake
# DIR/NAME.zip holds the program and the texts, DIR/NAME-symbols.zip the
# program's debug information, and DIR/SHA256SUMS their SHA-256 sums in the
# format `sha256sum -c` reads. Every entry is dated at epoch (the commit's
# time, in UTC), in a fixed order, with fixed permissions, and no folder
# around the files.
set(stage ${out}/release-stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/program ${stage}/symbols)

set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(runnable ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(COPY ${program} DESTINATION ${stage}/program FILE_PERMISSIONS ${runnable})
file(COPY ${texts} DESTINATION ${stage}/program FILE_PERMISSIONS ${readable})
file(COPY ${symbols} DESTINATION ${stage}/symbols FILE_PERMISSIONS ${readable})

# The date as the archiver reads it; ZIP entries hold local time, so the
# archiver runs in UTC.
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)
set(ENV{TZ} UTC)

# ZIP: archive.zip, from folder, of files in this order.
function(zip_files archive folder)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip --mtime=${date} ${ARGN}
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not make ${archive}: ${status}")
  endif()
endfunction()

get_filename_component(program_name ${program} NAME)
get_filename_component(symbols_name ${symbols} NAME)
set(text_names "")
foreach(text IN LISTS texts)
  get_filename_component(text_name ${text} NAME)
  list(APPEND text_names ${text_name})
endforeach()
zip_files(${out}/${name}.zip ${stage}/program ${program_name} ${text_names})
zip_files(${out}/${name}-symbols.zip ${stage}/symbols ${symbols_name})
file(REMOVE_RECURSE ${stage})

set(sums "")
foreach(archive ${name}.zip ${name}-symbols.zip)
  file(SHA256 ${out}/${archive} sum)
  string(APPEND sums "${sum}  ${archive}\n")
endforeach()
file(WRITE ${out}/SHA256SUMS "${sums}")
