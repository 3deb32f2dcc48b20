// A test program waits, before it ends, until no thread of it is still being
// set up (Windows tree): under Wine a process that ends at that moment can
// die by a signal after all its output (thread_setup_wait.cpp says why).
#pragma once

// Returns once every thread of this process but the caller has been set up
// by the system, or after maxWaitMs; true when none was left still starting.
bool waitForThreadsBeingSetUp(unsigned maxWaitMs);
