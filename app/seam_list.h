// The program's dialog's seams, one entry each: SEAM(type, name, program value),
// used as engine/seam_list.h tells. No include guard: each includer defines
// SEAM first.

#ifdef _WIN32
// The body of each job's worker thread: computationThread, unless a test puts
// a stand-in worker in its place.
SEAM(LPTHREAD_START_ROUTINE, workerThreadBodySeam, computationThread)
#endif
