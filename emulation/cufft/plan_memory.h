// The memory FFTW's planner takes for a stand-in plan, and the memory the process can still
// get. FFTW has no allocation hook and aborts the process when an allocation fails while it
// plans, so a plan that would not fit is refused before FFTW sees it.
#ifndef VEXOR_CUFFTEMU_PLAN_MEMORY_H
#define VEXOR_CUFFTEMU_PLAN_MEMORY_H

#include <cstddef>
#include <cstdint>

namespace vexor::cufftemu {

// What the planner is asked for: a rank-1 to rank-3 transform, row-major, `batch` times.
struct PlanProblem {
    int rank;
    const ptrdiff_t* n;
    ptrdiff_t batch;
    size_t valueBytes;      // a complex value for complex-to-complex, a real for real transforms
    int plans;              // FFTW plans made at plan time (directions times placements)
    int threads;            // FFTW's thread count for them
    uint64_t scratchBytes;  // the planning arrays, mapped but never touched
};

struct MemoryNeed {
    uint64_t resident;      // bytes the planner writes, which stay with the plan
    uint64_t addressSpace;  // bytes mapped at the peak of planning
};

MemoryNeed plannerNeed(const PlanProblem& problem);

// Whether `need` fits in what the process can still map (its address-space limit, or the width
// of its pointers, less what is mapped now) and in the memory the machine has available.
bool canHold(const MemoryNeed& need);

uint64_t largestPrimeFactor(uint64_t n);

}  // namespace vexor::cufftemu

#endif
