# The mingw-w64 triplet of a processor (i686, x86_64): the prefix of every
# cross tool's name, and the folder of its libraries and headers.
function(twinprimes_mingw_triplet out processor)
  set(${out} ${processor}-w64-mingw32 PARENT_SCOPE)
endfunction()
