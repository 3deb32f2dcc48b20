// The conversions' seams, one entry each: SEAM(type, name, program value),
// used as engine/seam_list.h tells. No include guard: each includer defines
// SEAM first.

#ifdef _WIN32
// Hands each write request of a line to the system: WriteFile, unless a test
// makes the system take fewer bytes than asked, which only a full disk does
// to a file.
SEAM(decltype(&WriteFile), writeFileSeam, WriteFile)
#endif
