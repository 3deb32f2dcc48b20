// The one definition of every seam of app/seam_list.h, holding its program
// value.
#include "app/seams.h"

#include "engine/computation_job.h"

#define SEAM(type, name, programValue) type name = programValue;
#include "app/seam_list.h"
#undef SEAM
