// The one definition of every seam of engine/seam_list.h, holding its program
// value; the headers name the engine's functions that are such values.
#include "engine/seams.h"

#include "engine/sieve.h"
#ifdef _WIN32
#include "engine/failure_message.h"
#include "engine/transient_retry.h"
#endif

#define SEAM(type, name, programValue) type name = programValue;
#include "engine/seam_list.h"
#undef SEAM
