// The parallel skeletons the primitives share: a parallel loop, a split of [0, n) into blocks,
// the blocked two-pass scan (reduce each block, fold the block results in order, finish each
// block from its carry-in), and traversal in either direction. Every parallel loop of the
// library goes through parallelFor.
#ifndef VEXOR_CUDPP_PARALLEL_H
#define VEXOR_CUDPP_PARALLEL_H

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace vexor::cudpp {

// The threads a parallel loop may use: all of oneTBB's once its workers run, else 1 (see
// parallel.cpp for when they are started).
size_t loopThreads();

// Runs f(lo, hi) on consecutive pieces of [0, n) of about `grain` elements or more, in parallel
// when oneTBB's workers run, else on the calling thread.
template <typename F>
void parallelFor(size_t n, size_t grain, F&& f) {
    if (n <= grain || loopThreads() == 1) {
        if (n > 0) f(size_t(0), n);
        return;
    }
    tbb::parallel_for(tbb::blocked_range<size_t>(0, n, grain),
                      [&](const tbb::blocked_range<size_t>& r) { f(r.begin(), r.end()); });
}

// [0, n) cut into `count` nearly equal consecutive blocks.
struct Blocks {
    size_t n;
    size_t count;

    size_t begin(size_t b) const { return b * (n / count) + std::min(b, n % count); }
    size_t end(size_t b) const { return begin(b + 1); }
};

// Blocks for a pass over n elements: a few per worker, so that a busy worker does not hold
// the others back, and none below minBlock elements, where spawning would cost more than the
// work (so short passes stay on the calling thread).
inline Blocks blocksFor(size_t n, size_t minBlock = size_t(1) << 14) {
    return {n, std::max<size_t>(1, std::min(n / minBlock, loopThreads() * 4))};
}

// Runs f(b) for every block b, in parallel when there is more than one.
template <typename F>
void forEachBlock(const Blocks& blocks, F&& f) {
    parallelFor(blocks.count, 1, [&](size_t first, size_t last) {
        for (size_t b = first; b != last; ++b) f(b);
    });
}

// The blocked two-pass scan over [0, n). reduce(lo, hi) summarises a block; fold(carry, s)
// appends a summary to the carry; finish(lo, hi, carry) completes a block from the carry of
// all blocks before it and returns the carry after it. Returns the carry of the whole range.
template <typename Summary, typename Reduce, typename Fold, typename Finish>
Summary blockedTwoPass(size_t n, Summary start, Reduce&& reduce, Fold&& fold, Finish&& finish) {
    Blocks blocks = blocksFor(n);
    if (blocks.count == 1) return finish(size_t(0), n, start);
    std::vector<Summary> carries(blocks.count, start);
    forEachBlock(blocks, [&](size_t b) { carries[b] = reduce(blocks.begin(b), blocks.end(b)); });
    Summary carry = start;
    for (Summary& c : carries) {
        Summary own = c;
        c = carry;
        carry = fold(carry, own);
    }
    forEachBlock(blocks, [&](size_t b) { finish(blocks.begin(b), blocks.end(b), carries[b]); });
    return carry;
}

// Calls f with the arrays as random-access ranges of n elements, in memory order or from the
// last element to the first.
template <typename F, typename... P>
decltype(auto) inDirection(bool backward, size_t n, F&& f, P*... arrays) {
    if (backward) return f(std::reverse_iterator<P*>(arrays + n)...);
    return f(arrays...);
}

}  // namespace vexor::cudpp

#endif
