// The primitives stand-in when no thread can be started: every kind of call, made when the
// address space has no room left for oneTBB's worker stacks (or for only some of them), neither
// aborts nor hangs, and gives what it gives with all threads. Each case runs in a child of its
// own (a death test that must exit 0), with a watchdog that turns a hang into a failure.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "call_kinds.h"
#include "../process_limits.h"

using namespace cudpptest;

namespace {

using process_limits::addressSpaceCanBeLowered;
using process_limits::inChild;
using process_limits::limitAddressSpace;
using process_limits::unlimitAddressSpace;

constexpr size_t kN = size_t(1) << 20;  // enough for every kind to split its work into blocks

struct Case {
    size_t room;        // bytes the process may still map when the calls are made
    bool startedFirst;  // oneTBB's workers were started before, by a thread that has exited
};

// Every kind of call under the limit, then again with it lifted, on copies of the same
// inputs: 0 when all succeed and agree, else a code that names the kind and the step.
int callsUnderLimit(const Case& c) {
    const std::vector<unsigned> words = randomWords(kN, 3);
    const std::vector<Kind> all = kinds(kN);
    std::vector<CUDPPHandle> handles;
    std::vector<std::unique_ptr<Buffers>> limited, free;
    for (const Kind& kind : all) {
        handles.push_back(kind.make());
        limited.push_back(std::make_unique<Buffers>(kind.bytes, words));
        free.push_back(std::make_unique<Buffers>(kind.bytes, words));
    }
    if (c.startedFirst) {
        Buffers scratch(all[0].bytes, words);
        std::thread([&] { all[0].call(handles[0], scratch.get()); }).join();
    }
    limitAddressSpace(c.room);
    for (size_t k = 0; k < all.size(); ++k)
        if (all[k].call(handles[k], limited[k]->get()) != CUDPP_SUCCESS) return 10 + int(k);
    unlimitAddressSpace();
    for (size_t k = 0; k < all.size(); ++k) {
        if (all[k].call(handles[k], free[k]->get()) != CUDPP_SUCCESS) return 30 + int(k);
        for (size_t b = 0; b < all[k].bytes.size(); ++b)
            if (std::memcmp(limited[k]->get()[b], free[k]->get()[b], all[k].bytes[b]) != 0) return 50 + int(k);
        if (all[k].destroy(handles[k]) != CUDPP_SUCCESS) return 70 + int(k);
    }
    return 0;
}

// No room at all; room for a few stacks but not all (where oneTBB alone would start some
// workers and end the process when one of them cannot start the next); room for all; and
// workers already running, kept when the thread that started them exits.
TEST(CudppLimits, CallsFinishWhenThreadsCannotStart) {
    if (!addressSpaceCanBeLowered()) GTEST_SKIP() << "the sanitizers need their address space";
    const size_t MiB = size_t(1) << 20;
    for (Case c : {Case{MiB, false}, Case{16 * MiB, false}, Case{32 * MiB, false}, Case{512 * MiB, false},
                   Case{MiB, true}}) {
        SCOPED_TRACE(std::to_string(c.room / MiB) + " MiB of room" + (c.startedFirst ? ", started first" : ""));
        inChild([c] { return callsUnderLimit(c); });
    }
}

// What a plan or a sparse matrix holds from its creation to its destruction.
struct Held {
    const char* what;
    size_t most;  // made at most, before the refusal that is expected
    std::function<CUDPPResult(CUDPPHandle*)> make;
    std::function<CUDPPResult(CUDPPHandle)> destroy;
};

// Plans and sparse matrices hold host memory from creation to destruction, so ones made one
// after another (and never destroyed) must stop short of the process's last address space: a
// VM left without any could start no thread, nor even shut down, and aborted where its own
// allocations failed. With 1 GiB of room, sort plans and matrices of 64 MiB, or millions of
// scan plans, are refused while there is still room for 192 MiB more, and go on being refused
// however often they are asked for, and a destroyed one's room can be had again. Returns 0, or a code that names the step that failed.
int heldUnderLimit(const Held& kind) {
    const size_t MiB = size_t(1) << 20;
    std::vector<CUDPPHandle> handles;
    handles.reserve(kind.most);
    limitAddressSpace(1024 * MiB);
    CUDPPResult refused = CUDPP_SUCCESS;
    while (refused == CUDPP_SUCCESS && handles.size() < kind.most) {
        CUDPPHandle h = CUDPP_INVALID_HANDLE;
        refused = kind.make(&h);
        if (refused == CUDPP_SUCCESS) handles.push_back(h);
    }
    if (refused != CUDPP_ERROR_UNKNOWN) return 1;
    for (int again = 0; again < 2048; ++again) {  // a caller that goes on regardless
        CUDPPHandle h = CUDPP_INVALID_HANDLE;
        if (kind.make(&h) == CUDPP_SUCCESS) return 7;
    }
    void* room =
        mmap(nullptr, 192 * MiB, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return 2;
    munmap(room, 192 * MiB);
    if (handles.empty()) return 3;
    if (kind.destroy(handles.back()) != CUDPP_SUCCESS) return 4;
    if (kind.make(&handles.back()) != CUDPP_SUCCESS) return 5;
    for (CUDPPHandle h : handles)
        if (kind.destroy(h) != CUDPP_SUCCESS) return 6;
    return 0;
}

TEST(CudppLimits, HeldMemoryLeavesTheProcessRoom) {
    if (!addressSpaceCanBeLowered()) GTEST_SKIP() << "the sanitizers need their address space";
    const size_t n = size_t(1) << 24;  // 64 MiB of sort keys
    // A diagonal matrix of 4 Mi ints: values, columns and row bounds, 64 MiB on x86-64.
    const size_t rows = size_t(1) << 22;
    std::vector<unsigned> diagonal(rows);
    for (size_t i = 0; i < rows; ++i) diagonal[i] = unsigned(i);
    const Held kinds[] = {
        {"scan plan", size_t(1) << 23,
         [](CUDPPHandle* h) {
             return cudppPlan(h, configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_INCLUSIVE), 16, 1, 0);
         },
         cudppDestroyPlan},
        {"sort plan", 64,
         [&](CUDPPHandle* h) {
             return cudppPlan(h, configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, CUDPP_OPTION_KEYS_ONLY),
                              n, 1, 0);
         },
         cudppDestroyPlan},
        {"sparse matrix", 64,
         [&](CUDPPHandle* h) {
             return cudppSparseMatrix(h, configuration(CUDPP_SPMVMULT, CUDPP_ADD, CUDPP_UINT, 0), rows, rows,
                                      diagonal.data(), diagonal.data(), diagonal.data());
         },
         cudppDestroySparseMatrix},
    };
    for (const Held& kind : kinds) {
        SCOPED_TRACE(kind.what);
        inChild([&] { return heldUnderLimit(kind); });
    }
}

// A scan whose input overlaps its output reads a copy of the input, host memory like the
// rest: where the copy would leave the process less than its reserve the call is refused
// (oneTBB's workers, started meanwhile on another thread, could otherwise find no room and end
// the process), while the same scan without a copy, and with the room back, succeeds.
TEST(CudppLimits, InputCopiesLeaveTheProcessRoom) {
    if (!addressSpaceCanBeLowered()) GTEST_SKIP() << "the sanitizers need their address space";
    inChild([] {
        const size_t MiB = size_t(1) << 20, n = 16 * MiB;  // 64 MiB of ints
        DeviceArray<int> a(n + 1), b(n);
        Plan plan(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_INCLUSIVE), n);
        limitAddressSpace(288 * MiB);
        CUDPPResult overlapped = cudppScan(plan.handle(), a.get() + 1, a.get(), n);
        CUDPPResult apart = cudppScan(plan.handle(), b.get(), a.get(), n);
        unlimitAddressSpace();
        if (overlapped != CUDPP_ERROR_UNKNOWN) return 1;
        if (apart != CUDPP_SUCCESS) return 2;
        return cudppScan(plan.handle(), a.get() + 1, a.get(), n) == CUDPP_SUCCESS ? 0 : 3;
    });
}

}  // namespace
