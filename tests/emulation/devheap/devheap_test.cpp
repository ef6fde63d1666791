// The emulated device heap: pins that keep an allocation alive while a call works on it, and
// the capacity that bounds what the heap hands out.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "vexor_devheap.h"

namespace {

struct PinCase {
    const char* name;
    long offset;   // from the allocation's start
    size_t bytes;
    int expected;  // vexorDevPin's answer
};

TEST(Pins, AnswerWhetherARangeLiesInOneAllocation) {
    auto* base = static_cast<char*>(vexorDevAlloc(100));
    ASSERT_NE(base, nullptr);
    const PinCase cases[] = {
        {"whole allocation", 0, 100, 1},
        {"inner range", 10, 50, 1},
        {"empty range at the end", 100, 0, 1},
        {"one byte past the end", 1, 100, -1},
        {"starts at the end", 100, 1, -1},
        {"largest size", 0, SIZE_MAX, -1},
        {"before the allocation", -1, 1, 0},
    };
    for (const PinCase& c : cases) {
        void* pin = nullptr;
        EXPECT_EQ(vexorDevPin(base + c.offset, c.bytes, &pin), c.expected) << c.name;
        if (pin != nullptr) vexorDevUnpin(pin);
    }
    int local = 0;
    void* pin = nullptr;
    EXPECT_EQ(vexorDevPin(&local, sizeof local, &pin), 0) << "memory that is not the heap's";
    EXPECT_EQ(vexorDevFree(base), 0);
    EXPECT_EQ(vexorDevPin(base, 1, &pin), 0) << "a released allocation";
}

TEST(Pins, HostRangesOutsideTheHeapPassUnpinned) {
    auto* base = static_cast<char*>(vexorDevAlloc(64));
    ASSERT_NE(base, nullptr);
    char local[8];
    {
        vexor::devheap::Pins pins;
        EXPECT_TRUE(pins.host(local, sizeof local));
        EXPECT_TRUE(pins.host(base, 64));
        EXPECT_FALSE(pins.host(base, 65));
        EXPECT_FALSE(pins.device(local, sizeof local));
        EXPECT_TRUE(pins.device(local, 0)) << "an empty range touches nothing";
    }
    EXPECT_EQ(vexorDevFree(base), 0) << "the pins dropped with their owner";
}

// A free that finds its allocation pinned waits: the memory stays usable for the pin's holder
// until it lets go, and then the free completes. No timing: the test waits for the moment the
// release has begun (new pins are refused) and checks the allocation is still there.
TEST(Pins, FreeWaitsForTheLastPin) {
    constexpr size_t kBytes = 1 << 20;
    auto* base = static_cast<unsigned char*>(vexorDevAlloc(kBytes));
    ASSERT_NE(base, nullptr);
    size_t liveBefore = vexorDevLiveCount();
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(vexorDevPin(base, kBytes, &first), 1);
    ASSERT_EQ(vexorDevPin(base + 8, 8, &second), 1);

    std::future<int> freed = std::async(std::launch::async, [&] { return vexorDevFree(base); });
    void* probe = nullptr;
    while (vexorDevPin(base, 1, &probe) == 1) {
        vexorDevUnpin(probe);
        std::this_thread::yield();
    }
    EXPECT_EQ(vexorDevFree(base), -1) << "a second free of a block being released";
    std::memset(base, 0x5a, kBytes);  // still the caller's: under ASan a freed block would trap
    vexorDevUnpin(first);
    EXPECT_EQ(vexorDevLiveCount(), liveBefore) << "one pin still holds it";
    std::memset(base, 0xa5, 16);
    vexorDevUnpin(second);
    EXPECT_EQ(freed.get(), 0);
    EXPECT_EQ(vexorDevLiveCount(), liveBefore - 1);
}

// Many workers pin, write and unpin while other threads free and allocate again: every write
// lands in a block that is still allocated (ASan and TSan see every access).
TEST(Pins, FreesRacingPinnedWorkNeverPullMemoryFromUnderIt) {
    constexpr int kSlots = 4, kWorkers = 4, kRounds = 2000;
    constexpr size_t kBytes = 4096;
    std::atomic<void*> slots[kSlots];
    for (auto& slot : slots) slot = vexorDevAlloc(kBytes);
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (unsigned i = w; !stop.load(); ++i) {
                void* ptr = slots[i % kSlots].load();
                vexor::devheap::Pins pins;
                if (ptr != nullptr && pins.device(ptr, kBytes)) std::memset(ptr, static_cast<int>(i), kBytes);
            }
        });
    }
    for (int round = 0; round < kRounds; ++round) {
        void* old = slots[round % kSlots].exchange(vexorDevAlloc(kBytes));
        if (old != nullptr) {
            EXPECT_EQ(vexorDevFree(old), 0);
        }
    }
    stop = true;
    for (auto& t : workers) t.join();
    for (auto& slot : slots) EXPECT_EQ(vexorDevFree(slot.load()), 0);
}

// The heap hands out no more than its capacity, whatever the memory is granted lazily; what
// is released can be had again.
TEST(Capacity, BoundsTheLiveAllocations) {
    size_t capacity = vexorDevCapacity();
    ASSERT_GT(capacity, size_t{64} << 20);
    EXPECT_EQ(vexorDevAlloc(capacity + 1), nullptr);
    size_t half = capacity / 2 + 1;
    void* first = vexorDevAlloc(half);
    if (first == nullptr) {
        GTEST_SKIP() << "the address space holds no block of half the capacity here";
    }
    EXPECT_EQ(vexorDevAlloc(half), nullptr) << "two halves are more than the capacity";
    void* small = vexorDevAlloc(4096);
    EXPECT_NE(small, nullptr);
    EXPECT_EQ(vexorDevFree(first), 0);
    void* again = vexorDevAlloc(half);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(vexorDevFree(again), 0);
    EXPECT_EQ(vexorDevFree(small), 0);
}

}  // namespace
