# How a ZIP stores its entries, read from its headers, since an archiver
# unpacks a stored entry as readily as a deflated one: only the download's
# size would tell. A ZIP without a comment, as ours are, ends with its
# 22-byte end record, which points to the central directory: a header per
# entry with its method and sizes, and where its local header lies, which
# names the method again.

# The ZIP's signatures of the end record, a central header, a local header.
set(zip_end_signature 101010256)      # 0x06054b50
set(zip_central_signature 33639248)   # 0x02014b50
set(zip_local_signature 67324752)     # 0x04034b50
set(zip_deflated 8)

# The little-endian number of `length` bytes at `offset` in the file.
function(zip_number file offset length out)
  file(READ "${file}" hex OFFSET ${offset} LIMIT ${length} HEX)
  set(value 0)
  math(EXPR last "${length} - 1")
  foreach(i RANGE ${last})
    math(EXPR at "${i} * 2")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "${value} + (0x${byte} << (8 * ${i}))")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Fails unless every entry of the ZIP is deflated in both its headers and
# takes fewer bytes in the ZIP than unpacked.
function(check_deflated zip)
  file(SIZE "${zip}" size)
  math(EXPR end "${size} - 22")
  zip_number("${zip}" ${end} 4 signature)
  if(NOT signature EQUAL zip_end_signature)
    message(FATAL_ERROR "${zip} has no end record in its last 22 bytes")
  endif()
  math(EXPR at "${end} + 10")
  zip_number("${zip}" ${at} 2 entries)
  if(entries EQUAL 0)
    message(FATAL_ERROR "${zip} holds no entry")
  endif()
  math(EXPR at "${end} + 16")
  zip_number("${zip}" ${at} 4 header)
  foreach(entry RANGE 1 ${entries})
    zip_number("${zip}" ${header} 4 signature)
    if(NOT signature EQUAL zip_central_signature)
      message(FATAL_ERROR "${zip}: no central header for entry ${entry}")
    endif()
    foreach(field "method 10 2" "packed 20 4" "unpacked 24 4" "name_length 28 2"
                  "extra_length 30 2" "comment_length 32 2" "local 42 4")
      separate_arguments(field)
      list(GET field 0 name)
      list(GET field 1 offset)
      list(GET field 2 length)
      math(EXPR at "${header} + ${offset}")
      zip_number("${zip}" ${at} ${length} ${name})
    endforeach()
    math(EXPR at "${header} + 46")
    file(READ "${zip}" file_name OFFSET ${at} LIMIT ${name_length})
    zip_number("${zip}" ${local} 4 signature)
    math(EXPR at "${local} + 8")
    zip_number("${zip}" ${at} 2 local_method)
    if(NOT signature EQUAL zip_local_signature)
      message(FATAL_ERROR "${zip}: ${file_name} has no local header where its central one points")
    endif()
    if(NOT method EQUAL zip_deflated OR NOT local_method EQUAL zip_deflated)
      message(FATAL_ERROR "${zip}: ${file_name} is stored by method ${method} (central header) "
              "and ${local_method} (local header), not deflated (8)")
    endif()
    if(NOT packed LESS unpacked)
      message(FATAL_ERROR "${zip}: ${file_name} takes ${packed} bytes for its ${unpacked}")
    endif()
    math(EXPR header "${header} + 46 + ${name_length} + ${extra_length} + ${comment_length}")
  endforeach()
endfunction()
