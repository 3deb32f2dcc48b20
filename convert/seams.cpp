// The one definition of every seam of convert/seam_list.h, holding its
// program value.
#include "convert/seams.h"

#define SEAM(type, name, programValue) type name = programValue;
#include "convert/seam_list.h"
#undef SEAM
