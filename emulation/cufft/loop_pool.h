// The threads FFTW's threaded plans run their parallel loops on (handed to FFTW through
// fftw_threads_set_callback), in place of FFTW's own.
//
// FFTW's own pool waits forever for a worker it failed to create, and oneTBB's (tried here)
// throws from the loop when its first worker cannot be created and calls std::terminate when
// a later one cannot, so neither survives a process whose address space has run out. Here the
// calling thread takes jobs of its loop like any worker and waits only for jobs that another
// thread has already begun: a loop finishes with however many threads could be started,
// the caller alone if need be, and loops started from inside a job (FFTW nests them) cannot
// deadlock.
#ifndef VEXOR_CUFFTEMU_LOOP_POOL_H
#define VEXOR_CUFFTEMU_LOOP_POOL_H

#include <cstddef>

namespace vexor::cufftemu {

// Runs work(jobs + i * size) for i in [0, count) and returns when all have returned; the
// signature of FFTW's parallel-loop callback.
void runParallelLoop(void* (*work)(char*), char* jobs, size_t size, int count, void* unused);

}  // namespace vexor::cufftemu

#endif
