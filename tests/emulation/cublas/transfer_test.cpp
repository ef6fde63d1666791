// Vector and matrix transfers: strides, leading dimensions, element sizes, argument checks and
// the refusal of device ranges that leave their allocation.
#include <cstring>
#include <functional>
#include <numeric>

#include "support.h"

namespace cublastest {
namespace {

// Checks the vector and matrix copies against results worked out on the host. The layout tests
// fill both sides with known values, build the expected storage with loops or the support helpers,
// run the set call, compare the whole device buffer, and then read the data back with the matching
// get call. The overlap test does the same with both pointers inside one device buffer. The
// remaining tests pin down status codes: INVALID_VALUE for bad sizes and strides, MAPPING_ERROR
// for bad memory, and success for empty work even with null pointers.
std::vector<unsigned char> bytePattern(size_t n, unsigned char start) {
    std::vector<unsigned char> v(n);
    std::iota(v.begin(), v.end(), start);
    return v;
}

// A vector of n elements of elemSize bytes, host stride incx, device stride incy, and back
// with the strides swapped: every element lands where the strides say and gaps keep their bytes.
TEST(Transfers, StridedVectorsOfEveryElementSize) {
    // Sizes 3 and 24 match no plain scalar type, so a copy that moves whole words or assumes
    // powers of two would show here.
    for (int elemSize : {1, 3, 4, 8, 16, 24}) {
        SCOPED_TRACE("element size " + std::to_string(elemSize));
        const int n = 5, incx = 2, incy = 3;
        // Host bytes count up from 1 and device bytes from 200, modulo 256. Byte b of element i
        // holds 1 + 2 * i * elemSize + b on the host and 200 + 3 * i * elemSize + b on the device.
        // For these sizes the two never agree, so a byte that was not copied always shows.
        std::vector<unsigned char> host = bytePattern(storageLength(n, incx) * elemSize, 1);
        size_t deviceBytes = storageLength(n, incy) * elemSize;
        Buffer<unsigned char> device(bytePattern(deviceBytes, 200));
        ASSERT_EQ(cublasSetVector(n, elemSize, host.data(), incx, device.get(), incy), CUBLAS_STATUS_SUCCESS);

        // Starting from the device's own initial pattern puts the gap bytes under the comparison
        // too. With elemSize 4, element 1 moves from host byte 8 to device byte 12, and device
        // bytes 4 to 11 must still hold 204 to 211.
        std::vector<unsigned char> expected = bytePattern(deviceBytes, 200);
        for (int i = 0; i < n; ++i)
            std::memcpy(&expected[i * incy * elemSize], &host[i * incx * elemSize], elemSize);
        EXPECT_EQ(device.download(), expected);

        // The element bytes on the host run from 1 to at most 216 (elemSize 24, last byte 215) and
        // are never 0, so an element that get leaves out differs from this zero fill.
        std::vector<unsigned char> back(host.size(), 0);
        ASSERT_EQ(cublasGetVector(n, elemSize, device.get(), incy, back.data(), incx), CUBLAS_STATUS_SUCCESS);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(std::memcmp(&back[i * incx * elemSize], &host[i * incx * elemSize], elemSize), 0);
    }
}

TEST(Transfers, ContiguousVectorRoundTrip) {
    std::vector<double> host = randomValues<double>(1000, 7);
    Buffer<double> device(host.size());
    // With both strides 1 the data is one unbroken block. The 8 is the size of a double in bytes,
    // while the count is in elements. Values are copied and not computed, so exact equality is the
    // right comparison.
    ASSERT_EQ(cublasSetVector(1000, 8, host.data(), 1, device.get(), 1), CUBLAS_STATUS_SUCCESS);
    std::vector<double> back(1000);
    ASSERT_EQ(cublasGetVector(1000, 8, device.get(), 1, back.data(), 1), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(back, host);
}

// rows x cols between leading dimensions lda and ldb: the columns move, the gaps stay.
TEST(Transfers, MatricesHonourBothLeadingDimensions) {
    // Storage is column-major, so lda and ldb are the distances between column starts, in
    // elements. The four cases are tight on both sides, padded on the host, padded on the device,
    // and padded differently on both.
    struct Case {
        int rows, cols, lda, ldb;
    };
    for (Case c : {Case{3, 4, 3, 3}, Case{3, 4, 5, 3}, Case{3, 4, 3, 6}, Case{2, 3, 4, 7}}) {
        SCOPED_TRACE(std::to_string(c.lda) + " -> " + std::to_string(c.ldb));
        std::vector<float> host = randomValues<float>(static_cast<size_t>(c.lda) * c.cols, 3);
        // The -7 fill marks the device padding, which the comparison with expected then covers.
        // Widening to size_t before multiplying keeps the product out of int arithmetic.
        std::vector<float> initial(static_cast<size_t>(c.ldb) * c.cols, -7.0f);
        Buffer<float> device(initial);
        ASSERT_EQ(cublasSetMatrix(c.rows, c.cols, 4, host.data(), c.lda, device.get(), c.ldb),
                  CUBLAS_STATUS_SUCCESS);
        std::vector<float> expected = initial;
        // Repacks the host matrix from spacing lda to spacing ldb without the call under test. For
        // Case{2, 3, 4, 7}, row 1 of column 2 goes from index 1 + 2 * 4 = 9 to 1 + 2 * 7 = 15.
        toStorage(fromStorage(host, c.rows, c.cols, c.lda), expected, c.ldb);
        EXPECT_EQ(device.download(), expected);

        // The result cannot be compared with host itself: where lda exceeds rows, host has random
        // values in its padding, while back must keep its -1 there.
        std::vector<float> back(host.size(), -1.0f), expectedBack(host.size(), -1.0f);
        ASSERT_EQ(cublasGetMatrix(c.rows, c.cols, 4, device.get(), c.ldb, back.data(), c.lda),
                  CUBLAS_STATUS_SUCCESS);
        toStorage(fromStorage(host, c.rows, c.cols, c.lda), expectedBack, c.lda);
        EXPECT_EQ(back, expectedBack);
    }
}

// Device memory passed as the host side works here, and may share bytes with the device side
// of the same transfer: the destination receives the source as it was before the copy, in
// either direction, for contiguous and strided vectors and for matrices.
TEST(Transfers, OverlappingSidesReceiveTheSourceAsItWas) {
    // Must exceed the highest index any case reaches. That is 50 + 59 * 50 + 49 = 3049, the last
    // destination element of the 60-column matrix.
    constexpr int kSize = 4096;
    struct Case {
        const char* name;
        bool matrix;
        // For a vector, n is the element count and rows is unused; for a matrix, n is the number
        // of columns.
        int n, rows, from, fromStep, to, toStep;  // offsets and strides (leading dimensions) in elements
    };
    // No single copy direction suits every row. With the destination 4 after the source, an
    // ascending copy overwrites element 4 before reading it; with the destination before the
    // source, a descending copy does the same damage.
    const Case cases[] = {
        {"vector, destination after the source", false, 3000, 0, 0, 1, 4, 1},
        {"vector, destination before the source", false, 3000, 0, 4, 1, 0, 1},
        {"strided vector, one stride on", false, 1000, 0, 0, 2, 2, 2},
        {"strided vector into a contiguous one", false, 1000, 0, 0, 3, 1, 1},
        {"matrix, one column on", true, 60, 50, 0, 50, 50, 50},
        {"matrix, leading dimensions apart", true, 40, 30, 10, 60, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> initial(kSize);
        // The values 1 to 4096 are distinct and exact in float, so an element taken from the wrong
        // place cannot pass unnoticed.
        std::iota(initial.begin(), initial.end(), 1.0f);
        std::vector<float> expected = initial;
        int columns = c.matrix ? c.n : 1, rows = c.matrix ? c.rows : c.n;
        for (int j = 0; j < columns; ++j) {
            for (int i = 0; i < rows; ++i) {
                size_t from = c.from + (c.matrix ? i + static_cast<size_t>(j) * c.fromStep : static_cast<size_t>(i) * c.fromStep);
                size_t to = c.to + (c.matrix ? i + static_cast<size_t>(j) * c.toStep : static_cast<size_t>(i) * c.toStep);
                // Reading from initial and not from expected is what models a source frozen before
                // the copy. In the first case expected[8] is initial[4], which is 5; reading from
                // expected would carry the 1 from index 0 along.
                expected[to] = initial[from];
            }
        }
        for (bool toDevice : {false, true}) {
            SCOPED_TRACE(toDevice ? "set" : "get");
            // A fresh buffer for each direction, because an overlapping transfer overwrites part
            // of its own source.
            Buffer<float> d(initial);
            float* from = d.get() + c.from;
            float* to = d.get() + c.to;
            cublasStatus status =
                c.matrix ? (toDevice ? cublasSetMatrix(c.rows, c.n, 4, from, c.fromStep, to, c.toStep)
                                     : cublasGetMatrix(c.rows, c.n, 4, from, c.fromStep, to, c.toStep))
                         : (toDevice ? cublasSetVector(c.n, 4, from, c.fromStep, to, c.toStep)
                                     : cublasGetVector(c.n, 4, from, c.fromStep, to, c.toStep));
            ASSERT_EQ(status, CUBLAS_STATUS_SUCCESS);
            EXPECT_EQ(d.download(), expected);
        }
    }
}

TEST(Transfers, RejectBadArguments) {
    Buffer<float> d(16);
    float h[16] = {};
    using Transfer = std::function<cublasStatus()>;
    // Each entry breaks one argument and keeps the pointers valid, so the status can be put down
    // to that argument. A leading dimension must be at least 1 even when there are no rows.
    std::vector<std::pair<const char*, Transfer>> cases = {
        {"set n < 0", [&] { return cublasSetVector(-1, 4, h, 1, d.get(), 1); }},
        {"set elemSize 0", [&] { return cublasSetVector(4, 0, h, 1, d.get(), 1); }},
        {"set incx 0", [&] { return cublasSetVector(4, 4, h, 0, d.get(), 1); }},
        {"set incy < 0", [&] { return cublasSetVector(4, 4, h, 1, d.get(), -1); }},
        {"get elemSize < 0", [&] { return cublasGetVector(4, -4, d.get(), 1, h, 1); }},
        {"get incx < 0", [&] { return cublasGetVector(4, 4, d.get(), -1, h, 1); }},
        {"get incy 0", [&] { return cublasGetVector(4, 4, d.get(), 1, h, 0); }},
        {"set rows < 0", [&] { return cublasSetMatrix(-1, 2, 4, h, 2, d.get(), 2); }},
        {"set cols < 0", [&] { return cublasSetMatrix(2, -1, 4, h, 2, d.get(), 2); }},
        {"set elemSize 0", [&] { return cublasSetMatrix(2, 2, 0, h, 2, d.get(), 2); }},
        {"set lda < rows", [&] { return cublasSetMatrix(3, 2, 4, h, 2, d.get(), 3); }},
        {"set ldb < rows", [&] { return cublasSetMatrix(3, 2, 4, h, 3, d.get(), 2); }},
        {"get lda 0 for no rows", [&] { return cublasGetMatrix(0, 2, 4, d.get(), 0, h, 1); }},
        {"get ldb < rows", [&] { return cublasGetMatrix(3, 2, 4, d.get(), 3, h, 1); }},
    };
    for (auto& [name, transfer] : cases) EXPECT_EQ(transfer(), CUBLAS_STATUS_INVALID_VALUE) << name;
}

TEST(Transfers, EmptyTransfersTouchNothing) {
    // Null pointers pass here because the count is zero; with two elements a null host pointer
    // gives MAPPING_ERROR. The strides and leading dimensions are still valid ones.
    EXPECT_EQ(cublasSetVector(0, 4, nullptr, 1, nullptr, 1), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetVector(0, 4, nullptr, 1, nullptr, 1), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasSetMatrix(0, 3, 4, nullptr, 1, nullptr, 1), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasGetMatrix(3, 0, 4, nullptr, 3, nullptr, 3), CUBLAS_STATUS_SUCCESS);
}

// A device range one element too long, a foreign or freed device pointer, or a null host
// pointer gives MAPPING_ERROR and copies nothing either way.
TEST(Transfers, RefuseRangesOutsideTheHeap) {
    const std::vector<float> initial(8, 5.0f);
    Buffer<float> d(initial);
    void* freed = nullptr;
    // Allocated while d is alive, so the freed address cannot be the one d uses.
    ASSERT_EQ(cublasAlloc(8, 4, &freed), CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cublasFree(freed), CUBLAS_STATUS_SUCCESS);
    std::vector<float> host(16, 1.0f);
    float foreign[16] = {};
    float* h = host.data();

    using Transfer = std::function<cublasStatus()>;
    // The device ranges miss by little. Five elements at stride 2 end at index 8 of a buffer whose
    // last index is 7, and the 3 x 2 matrix at offset 2 with leading dimension 4 ends at 2 + 4 + 2
    // = 8.
    std::vector<std::pair<const char*, Transfer>> cases = {
        {"set past the end", [&] { return cublasSetVector(9, 4, h, 1, d.get(), 1); }},
        {"set strided past the end", [&] { return cublasSetVector(5, 4, h, 1, d.get(), 2); }},
        {"set offset past the end", [&] { return cublasSetVector(2, 4, h, 1, d.get() + 7, 1); }},
        {"set into a foreign buffer", [&] { return cublasSetVector(2, 4, h, 1, foreign, 1); }},
        {"set into a freed buffer", [&] { return cublasSetVector(2, 4, h, 1, freed, 1); }},
        {"set from null", [&] { return cublasSetVector(2, 4, nullptr, 1, d.get(), 1); }},
        {"get past the end", [&] { return cublasGetVector(3, 4, d.get() + 6, 1, h, 1); }},
        {"get into null", [&] { return cublasGetVector(2, 4, d.get(), 1, nullptr, 1); }},
        {"set matrix past the end", [&] { return cublasSetMatrix(2, 3, 4, h, 2, d.get(), 4); }},
        {"get matrix past the end", [&] { return cublasGetMatrix(3, 2, 4, d.get() + 2, 4, h, 3); }},
        {"get matrix from foreign", [&] { return cublasGetMatrix(2, 2, 4, foreign, 2, h, 2); }},
        {"set matrix from null", [&] { return cublasSetMatrix(2, 2, 4, nullptr, 2, d.get(), 2); }},
    };
    for (auto& [name, transfer] : cases) {
        EXPECT_EQ(transfer(), CUBLAS_STATUS_MAPPING_ERROR) << name;
        EXPECT_EQ(d.download(), initial) << name;
        EXPECT_EQ(host, std::vector<float>(16, 1.0f)) << name;
    }
    // The exact footprints of the refused ranges fit.
    EXPECT_EQ(cublasSetVector(4, 4, h, 1, d.get(), 2), CUBLAS_STATUS_SUCCESS);
    // With leading dimension 3 the last element is at 2 + 3 + 2 = 7, the final one of the buffer.
    EXPECT_EQ(cublasGetMatrix(3, 2, 4, d.get() + 2, 3, h, 3), CUBLAS_STATUS_SUCCESS);
}

}  // namespace
}  // namespace cublastest
