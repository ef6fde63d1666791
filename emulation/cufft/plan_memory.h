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

// Bytes of the buffers FFTW allocates while it runs one transform of the problem, whose
// valueBytes are a complex value's here, real transforms too (`plans` and `scratchBytes` play
// no part): FFTW aborts the process where one cannot be had, as when it plans.
uint64_t executionNeed(const PlanProblem& problem);

// Held while FFTW runs a transform that needs `bytes` of execution buffers. It is admitted at
// once when none other is, or when those admitted and this one all fit in what the process
// can get (canHold); else it waits until some of them are over, and those that came after
// it wait behind it. So transforms on many threads at once never need together more than
// there is, and one alone runs as it always did. Transforms needing little are not counted
// (the planner's reserve covers them).
class ExecutionAdmission {
public:
    explicit ExecutionAdmission(uint64_t bytes);
    ~ExecutionAdmission();
    ExecutionAdmission(const ExecutionAdmission&) = delete;
    ExecutionAdmission& operator=(const ExecutionAdmission&) = delete;

private:
    uint64_t bytes_;
};

}  // namespace vexor::cufftemu

#endif
