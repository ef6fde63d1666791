// Refusals of the CUFFT stand-in: bad sizes, kinds, plans, directions and addresses, and
// device ranges that do not fit, each leaving the plan argument and the buffers untouched.
#include <climits>

#include "cufft_test_support.h"

namespace cufft_test {
namespace {

// Calls the plan and transform functions with arguments they must refuse and checks both the
// result code and that nothing was written. Device buffers start filled with a sentinel, so
// untouched() shows whether a refused transform wrote to them. The codes are kept apart: a null
// address or partly overlapping buffers give CUFFT_INVALID_VALUE, while a non-null range outside a
// live allocation gives CUFFT_EXEC_FAILED. Valid calls mixed in show that the limits are not too
// strict.
bool doublePrecision(cufftType kind) { return kind == CUFFT_Z2Z || kind == CUFFT_D2Z || kind == CUFFT_Z2D; }

// CUFFT_C2C and CUFFT_Z2Z fall to the default, as would an unknown kind; the callers here pass
// valid kinds only.
Family familyOf(cufftType kind) {
    switch (kind) {
        case CUFFT_R2C:
        case CUFFT_D2Z:
            return Family::realToComplex;
        case CUFFT_C2R:
        case CUFFT_Z2D:
            return Family::complexToReal;
        default:
            return Family::complexToComplex;
    }
}

TEST(CufftPlans, BadSizesAndKindsAreRefusedWithoutWritingThePlan) {
    struct Case {
        Geometry g;
        cufftType kind;
        cufftResult expected;
    };
    // A buffer may hold at most 2^31 - 1 reals, and either side can break that. A complex
    // transform of 2^30 points needs 2^31 reals. For CUFFT_C2R of 1024 x 1024 x 2046 the real side
    // has 2145386496 and fits, but the complex side stores 2046 / 2 + 1 = 1024 values per row,
    // which makes 1024 * 1024 * 1024 * 2 = 2^31.
    const Case cases[] = {
        {{1, {0}, 1}, CUFFT_C2C, CUFFT_INVALID_SIZE},
        {{1, {-3}, 1}, CUFFT_R2C, CUFFT_INVALID_SIZE},
        {{1, {8}, 0}, CUFFT_Z2Z, CUFFT_INVALID_SIZE},
        {{1, {8}, -1}, CUFFT_D2Z, CUFFT_INVALID_SIZE},
        {{2, {0, 4}, 1}, CUFFT_C2R, CUFFT_INVALID_SIZE},
        {{2, {4, -1}, 1}, CUFFT_Z2D, CUFFT_INVALID_SIZE},
        {{3, {2, 2, 0}, 1}, CUFFT_C2C, CUFFT_INVALID_SIZE},
        {{3, {INT_MIN, 2, 2}, 1}, CUFFT_Z2Z, CUFFT_INVALID_SIZE},
        // More bytes than an address can count.
        {{3, {1 << 30, 1 << 30, 1 << 30}, 1}, CUFFT_C2C, CUFFT_INVALID_SIZE},
        {{1, {INT_MAX}, INT_MAX}, CUFFT_Z2D, CUFFT_INVALID_SIZE},
        // A buffer of just more reals than an int counts, padding and batches included (by
        // the whole product, or on the complex side alone); on a 32-bit target also more bytes
        // than an address counts.
        {{3, {1 << 16, 1 << 16, 1 << 16}, 1}, CUFFT_C2C, CUFFT_INVALID_SIZE},
        {{1, {1 << 30}, 1}, CUFFT_C2C, CUFFT_INVALID_SIZE},
        {{1, {1 << 15}, 1 << 15}, CUFFT_Z2Z, CUFFT_INVALID_SIZE},
        {{1, {INT_MAX}, 1}, CUFFT_R2C, CUFFT_INVALID_SIZE},
        {{1, {1 << 16}, 1 << 15}, CUFFT_D2Z, CUFFT_INVALID_SIZE},
        {{2, {1 << 16, 1 << 14}, 1}, CUFFT_Z2Z, CUFFT_INVALID_SIZE},
        {{2, {2, (1 << 30) - 1}, 1}, CUFFT_D2Z, CUFFT_INVALID_SIZE},
        {{2, {1 << 15, 1 << 16}, 1}, CUFFT_C2R, CUFFT_INVALID_SIZE},
        {{3, {1024, 1024, 2046}, 1}, CUFFT_C2R, CUFFT_INVALID_SIZE},
        {{3, {1290, 1290, 1290}, 1}, CUFFT_Z2D, CUFFT_INVALID_SIZE},
        {{3, {2, 1 << 15, 1 << 15}, 1}, CUFFT_R2C, CUFFT_INVALID_SIZE},
        // Planning a prime this large takes hundreds of gigabytes, more than the machine has.
        {{1, {1073741789}, 1}, CUFFT_Z2Z, sizeof(void*) == 4 ? CUFFT_INVALID_SIZE : CUFFT_ALLOC_FAILED},
        {{1, {8}, 1}, 0, CUFFT_INVALID_TYPE},
        {{1, {8}, 1}, 0x2b, CUFFT_INVALID_TYPE},
        {{1, {8}, 1}, 0x6b, CUFFT_INVALID_TYPE},
        {{1, {8}, 1}, -1, CUFFT_INVALID_TYPE},
        {{2, {4, 4}, 1}, 0x6d, CUFFT_INVALID_TYPE},
        {{3, {2, 2, 2}, 1}, 0x129, CUFFT_INVALID_TYPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g.describe() + " kind " + std::to_string(c.kind));
        // An arbitrary id that makes a write by the failed call visible.
        cufftHandle plan = 777;
        EXPECT_EQ(makePlan(c.g, c.kind, &plan), c.expected);
        EXPECT_EQ(plan, 777);
    }
    EXPECT_EQ(cufftPlan1d(nullptr, 8, CUFFT_C2C, 1), CUFFT_INVALID_VALUE);
    EXPECT_EQ(cufftPlan2d(nullptr, 8, 8, CUFFT_D2Z), CUFFT_INVALID_VALUE);
    EXPECT_EQ(cufftPlan3d(nullptr, 2, 2, 2, CUFFT_C2R), CUFFT_INVALID_VALUE);
}

TEST(CufftPlans, UnknownAndDestroyedPlansAreRefused) {
    // Issued ids are positive; INT_MAX is positive too but was never handed out.
    for (cufftHandle never : {0, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(cufftDestroy(never), CUFFT_INVALID_PLAN) << never;

    cufftHandle plan = 0;
    ASSERT_EQ(cufftPlan1d(&plan, 8, CUFFT_C2C, 1), CUFFT_SUCCESS);
    EXPECT_GT(plan, 0);
    EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
    EXPECT_EQ(cufftDestroy(plan), CUFFT_INVALID_PLAN);
    // An 8-point transform of any kind needs at most 128 bytes, so the buffer's size cannot be the
    // reason for the refusals.
    DeviceBuffer buffer(1024);
    for (cufftType kind : kAllKinds) {
        EXPECT_EQ(execKind(kind, plan, buffer.at(), buffer.at()), CUFFT_INVALID_PLAN) << kind;
        EXPECT_EQ(execKind(kind, 0, buffer.at(), buffer.at()), CUFFT_INVALID_PLAN) << kind;
    }
    EXPECT_TRUE(buffer.untouched());

    // The destroyed id is not handed out again.
    cufftHandle next = 0;
    ASSERT_EQ(cufftPlan1d(&next, 8, CUFFT_C2C, 1), CUFFT_SUCCESS);
    EXPECT_GT(next, 0);
    EXPECT_NE(next, plan);
    EXPECT_EQ(cufftDestroy(next), CUFFT_SUCCESS);
}

TEST(CufftTransforms, APlanOfAnotherKindIsRefused) {
    for (cufftType planKind : kAllKinds) {
        cufftHandle plan;
        ASSERT_EQ(cufftPlan1d(&plan, 8, planKind, 1), CUFFT_SUCCESS);
        for (cufftType runKind : kAllKinds) {
            SCOPED_TRACE("plan " + std::to_string(planKind) + " run " + std::to_string(runKind));
            // Both buffers are new for each pair, since the matching run overwrites its output and
            // would spoil untouched() for the next kinds. The largest kind needs 8 double complex
            // values, 128 bytes, so 256 leave the kind as the only mismatch.
            DeviceBuffer in(256);
            DeviceBuffer out(256);
            if (runKind == planKind) {
                EXPECT_EQ(execKind(runKind, plan, in.at(), out.at()), CUFFT_SUCCESS);
            } else {
                EXPECT_EQ(execKind(runKind, plan, in.at(), out.at()), CUFFT_INVALID_TYPE);
                EXPECT_TRUE(in.untouched() && out.untouched());
            }
        }
        EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
    }
}

TEST(CufftTransforms, BadDirectionsAndNullAddressesAreRefused) {
    for (cufftType kind : kAllKinds) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        cufftHandle plan;
        ASSERT_EQ(cufftPlan1d(&plan, 8, kind, 1), CUFFT_SUCCESS);
        DeviceBuffer in(256);
        DeviceBuffer out(256);
        EXPECT_EQ(execKind(kind, plan, nullptr, out.at()), CUFFT_INVALID_VALUE);
        EXPECT_EQ(execKind(kind, plan, in.at(), nullptr), CUFFT_INVALID_VALUE);
        EXPECT_EQ(execKind(kind, plan, nullptr, nullptr), CUFFT_INVALID_VALUE);
        // CUFFT_C2C and CUFFT_Z2Z alone take a direction; execKind drops it for the others, and
        // the bad value would never reach the library. The accepted values are -1 and 1, so 0, 2
        // and -2 sit right beside them.
        if (familyOf(kind) == Family::complexToComplex) {
            for (int direction : {0, 2, -2, INT_MIN, INT_MAX})
                EXPECT_EQ(execKind(kind, plan, in.at(), out.at(), direction), CUFFT_INVALID_VALUE)
                    << direction;
        }
        EXPECT_TRUE(in.untouched() && out.untouched());
        EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
    }
}

// Each case runs with buffers of exactly the size the transform needs (it succeeds) and with
// one buffer short by a few bytes (it fails and touches nothing).
TEST(CufftTransforms, RangesOutsideAnAllocationFailAndTouchNothing) {
    struct Case {
        cufftType kind;
        Geometry g;
        bool inPlace;
        // Bytes taken off each buffer in the short run. In place only inShort matters, because the
        // output buffer is allocated but not passed.
        size_t inShort;
        size_t outShort;
    };
    // For example, CUFFT_C2R on 4 x 6 reads 4 rows of 6 / 2 + 1 = 4 complex floats, 128 bytes, and
    // writes 24 floats, 96 bytes. The short runs offer 120 for the input or 92 for the output.
    const Case cases[] = {
        {CUFFT_C2C, {1, {16}, 2}, false, 8, 0},
        {CUFFT_C2C, {1, {16}, 2}, false, 0, 1},
        {CUFFT_Z2Z, {2, {5, 6}, 1}, true, 16, 0},
        {CUFFT_R2C, {1, {9}, 2}, false, 4, 0},
        {CUFFT_R2C, {1, {9}, 2}, false, 0, 8},
        {CUFFT_R2C, {1, {9}, 2}, true, 4, 0},  // room for the reals, not for the padding
        {CUFFT_D2Z, {3, {3, 4, 5}, 1}, true, 8, 0},
        {CUFFT_C2R, {2, {4, 6}, 1}, false, 8, 0},
        {CUFFT_C2R, {2, {4, 6}, 1}, false, 0, 4},
        {CUFFT_Z2D, {1, {7}, 3}, true, 8, 0},
        {CUFFT_Z2D, {3, {2, 3, 4}, 1}, false, 0, 8},
    };
    for (const Case& c : cases) {
        for (bool shortened : {false, true}) {
            SCOPED_TRACE(c.g.describe() + " kind " + std::to_string(c.kind) + (c.inPlace ? " in place" : "") +
                         (shortened ? " short" : " exact"));
            const size_t real = doublePrecision(c.kind) ? sizeof(double) : sizeof(float);
            const Family family = familyOf(c.kind);
            size_t inBytes = inputRows(family, c.g, c.inPlace).reals() * real;
            size_t outBytes = outputRows(family, c.g, c.inPlace).reals() * real;
            // In place one buffer serves as both sides, so it must hold the larger. CUFFT_Z2D with
            // 7 points and batch 3 needs 3 * 4 * 2 = 24 doubles for the spectrum, though its reals
            // number only 21.
            if (c.inPlace) inBytes = outBytes = std::max(inBytes, outBytes);
            DeviceBuffer in(inBytes - (shortened ? c.inShort : 0));
            DeviceBuffer out(outBytes - (shortened ? c.outShort : 0));
            cufftHandle plan;
            ASSERT_EQ(makePlan(c.g, c.kind, &plan), CUFFT_SUCCESS);
            void* outAt = c.inPlace ? in.at() : out.at();
            cufftResult result = execKind(c.kind, plan, in.at(), outAt, CUFFT_INVERSE);
            if (shortened) {
                EXPECT_EQ(result, CUFFT_EXEC_FAILED);
                EXPECT_TRUE(in.untouched() && out.untouched());
            } else {
                EXPECT_EQ(result, CUFFT_SUCCESS);
            }
            EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
        }
    }
}

TEST(CufftTransforms, AddressesOutsideTheHeapFail) {
    cufftHandle plan;
    ASSERT_EQ(cufftPlan1d(&plan, 8, CUFFT_C2C, 1), CUFFT_SUCCESS);
    DeviceBuffer device(8 * sizeof(cufftComplex));
    std::vector<cufftComplex> host(8, cufftComplex{1.0f, 2.0f});
    // A host pointer is refused as input, as output and as both; the device buffer has exactly the
    // 64 bytes needed, so it is not the cause.
    EXPECT_EQ(cufftExecC2C(plan, host.data(), device.at<cufftComplex>(), CUFFT_FORWARD), CUFFT_EXEC_FAILED);
    EXPECT_EQ(cufftExecC2C(plan, device.at<cufftComplex>(), host.data(), CUFFT_FORWARD), CUFFT_EXEC_FAILED);
    EXPECT_EQ(cufftExecC2C(plan, host.data(), host.data(), CUFFT_FORWARD), CUFFT_EXEC_FAILED);
    EXPECT_EQ(host[7].x, 1.0f);
    EXPECT_TRUE(device.untouched());

    // This address was valid until the free, so being refused now depends on live allocations and
    // not just on the heap's address range.
    void* freed = vexorDevAlloc(8 * sizeof(cufftComplex));
    ASSERT_EQ(vexorDevFree(freed), 0);
    EXPECT_EQ(cufftExecC2C(plan, static_cast<cufftComplex*>(freed), device.at<cufftComplex>(), CUFFT_FORWARD),
              CUFFT_EXEC_FAILED);
    EXPECT_TRUE(device.untouched());
    EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
}

// Out-of-place buffers that share some bytes would give garbage, so they are refused.
TEST(CufftTransforms, PartlyOverlappingBuffersAreRefused) {
    for (cufftType kind : {CUFFT_C2C, CUFFT_D2Z, CUFFT_C2R}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        cufftHandle plan;
        ASSERT_EQ(cufftPlan1d(&plan, 16, kind, 1), CUFFT_SUCCESS);
        DeviceBuffer buffer(1024);
        // Input and output ranges cross in both orders. The smallest side, the 16 floats written
        // by CUFFT_C2R, is 64 bytes long, so even starts 32 bytes apart overlap.
        EXPECT_EQ(execKind(kind, plan, buffer.at(), buffer.at(8)), CUFFT_INVALID_VALUE);
        EXPECT_EQ(execKind(kind, plan, buffer.at(32), buffer.at(0)), CUFFT_INVALID_VALUE);
        EXPECT_TRUE(buffer.untouched());
        // One allocation may hold both buffers as long as they are disjoint: no kind here needs
        // more than 144 bytes, well short of the 512 between them.
        EXPECT_EQ(execKind(kind, plan, buffer.at(), buffer.at(512)), CUFFT_SUCCESS);
        EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
    }
}

}  // namespace
}  // namespace cufft_test
