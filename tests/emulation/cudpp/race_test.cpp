// Frees and destroys racing running calls. A call either does all its work on memory and on a
// plan that stay alive until it returns, or, starting after the free or the destroy, is refused
// with the usual status; it never works on memory that was released or handed out again.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "call_kinds.h"

using namespace cudpptest;

namespace {

// 64 MiB of 32-bit elements, so that the buffers come straight from the kernel and go back to
// it when freed (work on a freed buffer faults); less under the sanitizers, which slow the work
// down enough that the smaller calls still last long.
#if defined(__SANITIZE_THREAD__)
constexpr size_t kN = size_t(1) << 18;
#elif defined(__SANITIZE_ADDRESS__)
constexpr size_t kN = size_t(1) << 22;
#else
constexpr size_t kN = size_t(1) << 24;
#endif
constexpr int kRounds = 12;  // in three of four, the free or destroy races the call

// Every fourth round the interference is over before the call starts, which must then be
// refused; in the others the call runs on another thread and the interference comes at the
// call's start, a third or two thirds of the way through it (by the length of the same call
// measured beforehand). The interference runs on the thread that allocated the buffers.
bool interferesFirst(int round) { return round % 4 == 0; }

using Clock = std::chrono::steady_clock;

Clock::duration lengthOf(const Kind& kind, CUDPPHandle handle, void* const* buffers) {
    Clock::time_point start = Clock::now();
    EXPECT_EQ(kind.call(handle, buffers), CUDPP_SUCCESS);
    return Clock::now() - start;
}

CUDPPResult race(const Kind& kind, CUDPPHandle handle, void* const* buffers, int round, Clock::duration length,
                 const std::function<void()>& interfere) {
    if (interferesFirst(round)) {
        interfere();
        return kind.call(handle, buffers);
    }
    std::atomic<bool> started{false};
    CUDPPResult result = CUDPP_ERROR_UNKNOWN;
    std::thread caller([&] {
        started = true;
        result = kind.call(handle, buffers);
    });
    while (!started.load()) std::this_thread::yield();
    Clock::time_point until = Clock::now() + length * (round % 4 - 1) / 3;
    while (Clock::now() < until) std::this_thread::yield();
    interfere();
    caller.join();
    return result;
}

bool allBytesAre(const void* p, size_t bytes, unsigned char value) {
    const auto* c = static_cast<const unsigned char*>(p);
    return std::all_of(c, c + bytes, [&](unsigned char x) { return x == value; });
}

// One of the call's buffers is freed while the call may be running, and half its size
// allocated again and filled (half, so that a call starting after the free cannot take the new
// block, likely at the same address, for the old one): the call succeeds (the free waited for
// it) or is refused, and nothing of it lands in the new allocation.
TEST(FreeRace, FreeDuringEveryKindOfCall) {
    const std::vector<unsigned> words = randomWords(kN, 7);
    for (const Kind& kind : kinds(kN)) {
        SCOPED_TRACE(kind.name);
        CUDPPHandle handle = kind.make();
        Clock::duration length = lengthOf(kind, handle, Buffers(kind.bytes, words).get());
        for (int round = 0; round < kRounds; ++round) {
            Buffers buffers(kind.bytes, words);
            size_t victim = size_t(round) % kind.bytes.size();
            size_t half = kind.bytes[victim] / 2;
            void* freed = buffers.disown(victim);
            void* again = nullptr;
            CUDPPResult result = race(kind, handle, buffers.get(), round, length, [&] {
                EXPECT_EQ(vexorDevFree(freed), 0);
                again = vexorDevAlloc(half);
                if (again != nullptr) std::memset(again, 0xA5, half);
            });
            if (interferesFirst(round))
                EXPECT_EQ(result, CUDPP_ERROR_UNKNOWN);
            else
                EXPECT_TRUE(result == CUDPP_SUCCESS || result == CUDPP_ERROR_UNKNOWN) << result;
            ASSERT_NE(again, nullptr);
            EXPECT_TRUE(allBytesAre(again, half, 0xA5)) << "round " << round;
            vexorDevFree(again);
        }
        EXPECT_EQ(kind.destroy(handle), CUDPP_SUCCESS);
    }
}

// The handle is destroyed while a call on it may be running: the call succeeds on the plan
// or matrix it found (which lives until it returns) or is refused as an unknown handle.
TEST(DestroyRace, DestroyDuringEveryKindOfCall) {
    const std::vector<unsigned> words = randomWords(kN, 8);
    for (const Kind& kind : kinds(kN)) {
        SCOPED_TRACE(kind.name);
        Buffers buffers(kind.bytes, words);
        CUDPPHandle first = kind.make();
        Clock::duration length = lengthOf(kind, first, buffers.get());
        EXPECT_EQ(kind.destroy(first), CUDPP_SUCCESS);
        for (int round = 0; round < kRounds; ++round) {
            CUDPPHandle handle = kind.make();
            CUDPPResult result = race(kind, handle, buffers.get(), round, length,
                                      [&] { EXPECT_EQ(kind.destroy(handle), CUDPP_SUCCESS); });
            if (interferesFirst(round))
                EXPECT_EQ(result, CUDPP_ERROR_INVALID_HANDLE);
            else
                EXPECT_TRUE(result == CUDPP_SUCCESS || result == CUDPP_ERROR_INVALID_HANDLE) << result;
        }
    }
}

}  // namespace
