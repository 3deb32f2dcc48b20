# Makes the release files of the Windows tree, the same bytes from every
# build of one commit:
#   cmake -D out=DIR -D name=NAME -D epoch=SECONDS -D program=EXE -D symbols=DEBUG
#         -D texts=README.txt;LICENSE -P make_archives.cmake
# DIR/NAME.zip holds the program and the texts, DIR/NAME-symbols.zip the
# program's debug information, and DIR/SHA256SUMS their SHA-256 sums in the
# format `sha256sum -c` reads. Every entry is dated at epoch (the commit's
# time, in UTC), in a fixed order, with fixed permissions, and no folder
# around the files (make_zip.py).
# ZIP: archive, of the files in this order. Python's zipfile writes only
# what make_zip.py gives it; without Python, the tree's own archiver makes a
# ZIP as good to use, whose entries also hold the files' own times. Python is
# looked for as the package is made, by whoever makes it.
find_program(python NAMES python3 python NO_CACHE)
function(zip_files archive)
  if(python)
    execute_process(COMMAND ${python} ${CMAKE_CURRENT_LIST_DIR}/make_zip.py ${archive} ${epoch} ${ARGN}
                    RESULT_VARIABLE status)
  else()
    # The date as the archiver reads it; ZIP entries hold local time.
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)
    set(ENV{TZ} UTC)
    set(stage ${out}/release-stage)
    file(REMOVE_RECURSE ${stage})
    file(COPY ${ARGN} DESTINATION ${stage})
    set(names "")
    foreach(file IN LISTS ARGN)
      get_filename_component(file_name ${file} NAME)
      list(APPEND names ${file_name})
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip --mtime=${date} ${names}
                    WORKING_DIRECTORY ${stage} RESULT_VARIABLE status)
    file(REMOVE_RECURSE ${stage})
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not make ${archive}: ${status}")
  endif()
endfunction()

zip_files(${out}/${name}.zip ${program} ${texts})
zip_files(${out}/${name}-symbols.zip ${symbols})

set(sums "")
foreach(archive ${name}.zip ${name}-symbols.zip)
  file(SHA256 ${out}/${archive} sum)
  string(APPEND sums "${sum}  ${archive}\n")
endforeach()
file(WRITE ${out}/SHA256SUMS "${sums}")
