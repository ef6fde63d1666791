// Fuzzes the primitives stand-in through its C interface: each input is a sequence of plan and
// sparse-matrix creations (of every algorithm, operator, datatype and option bits, known or
// not), destructions (of live, destroyed, made-up and other-kind handles) and calls of every
// primitive, with sizes within, at and past the plan's, on addresses drawn by the device model
// (see device_model.h). Beside what the sanitizers see: results in the documented set, work only
// on a live handle of the right kind over aligned ranges wholly inside allocations, memory
// changed only where the primitive writes, and the count of a compaction and the order of a
// sort right. Every handle is destroyed and every allocation released at the end of each input.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cudpp.h"
#include "device_model.h"

namespace vexorfuzz {
namespace {

// Upper bound on operations per input; the loop at the end also stops earlier, once the input
// bytes run out.
constexpr int kCallsPerInput = 32;
// A failed creation must leave this value or store CUDPP_INVALID_HANDLE; anything else found
// afterwards counts as a handle written on failure. It is also not among the made-up handles in
// drawHandle.
constexpr CUDPPHandle kUnwritten = 0x5EED;  // what a handle holds until a creation writes it

// Plain 32-bit integers, so that codes outside the enumerations can be held and compared. raw()
// copies the bytes straight over a CUDPPConfiguration, so the order of the fields here is part of
// the contract.
struct Config {
    int32_t algorithm, op, datatype;
    uint32_t options;
};

CUDPPConfiguration raw(const Config& c) {
    CUDPPConfiguration config;
    // Only the size is checked here. Swapping two fields of equal width would still compile and
    // would send the wrong codes, so a change to either record has to be matched in the other.
    static_assert(sizeof config == sizeof c);
    std::memcpy(&config, &c, sizeof c);  // unknown codes too, as a caller's record may hold them
    return config;
}

// Says nothing about the algorithm, which plan() and sparseMatrix() judge themselves. Options pass
// only if no bit above the low seven is set: 0x7F is accepted, 0x80 is not.
bool knownCodes(const Config& c) {
    return c.op >= CUDPP_ADD && c.op <= CUDPP_MAX && c.datatype >= CUDPP_CHAR && c.datatype <= CUDPP_FLOAT &&
           (c.options & ~0x7Fu) == 0;
}

// Every code other than the two char types counts as 4 bytes. Recorded plans have passed
// knownCodes, so no unknown code reaches this from them.
size_t elementSize(int32_t datatype) { return datatype == CUDPP_CHAR || datatype == CUDPP_UCHAR ? 1 : 4; }

// A plan the library agreed to create, kept with the arguments it was asked for. Later calls are
// sized from these and checked against them, so an entry must exist exactly as long as its handle
// is live.
struct Plan {
    CUDPPHandle handle;
    Config config;
    size_t n, rows, pitch;
};

// A live matrix. One row count is enough to size both vectors of a multiplication, since
// sparseMatrix() accepts only column indices below the number of rows.
struct Matrix {
    CUDPPHandle handle;
    int32_t datatype;
    size_t rows;
};

// All state of one input. The plans and matrices lists mirror what the library should hold live;
// destroyed only grows, and a number in it may become live again if the library hands it out anew.
// Checks therefore look a handle up in the live lists and never rely on how it was drawn.
struct Session {
    Session(const uint8_t* data, size_t size) : in(data, size) {}
    FuzzInput in;
    DeviceModel heap;
    std::vector<Plan> plans;
    std::vector<Matrix> matrices;
    std::vector<CUDPPHandle> destroyed;
};

template <class T>
T* findHandle(std::vector<T>& v, CUDPPHandle h) {
    // The pointer returned leads into the vector, so it is good only until the next push_back or
    // erase on that vector.
    auto it = std::find_if(v.begin(), v.end(), [&](const T& x) { return x.handle == h; });
    return it == v.end() ? nullptr : &*it;
}

// Plans and matrices share one handle space: a new plan may not carry the number of a live matrix,
// nor the reverse.
bool liveHandle(Session& s, CUDPPHandle h) {
    return findHandle(s.plans, h) != nullptr || findHandle(s.matrices, h) != nullptr;
}

Config drawConfig(FuzzInput& in, int32_t likely) {
    static constexpr int32_t kAlgorithms[] = {CUDPP_SCAN,
                                              CUDPP_SEGMENTED_SCAN,
                                              CUDPP_COMPACT,
                                              CUDPP_SORT_RADIX,
                                              CUDPP_RAND_MD5,
                                              CUDPP_SPMVMULT,
                                              CUDPP_REDUCE,
                                              7,
                                              -1};
    Config c;
    c.algorithm = in.oneIn(3) ? in.pick(kAlgorithms) : likely;
    // Gives 0 to 5 normally and -8 to -3 with the subtraction, so both sides of the known range
    // are reached. A byte of 10, for example, yields 4, or -4 when 8 is taken off.
    c.op = in.byte() % 6 - (in.oneIn(16) ? 8 : 0);  // 0..3 known
    c.datatype = in.byte() % 6 - (in.oneIn(16) ? 8 : 0);
    c.options = in.byte() & 0x7Fu;
    // Adds one bit from 7 to 30 above the seven known ones, which makes knownCodes false whatever
    // the other fields hold.
    if (in.oneIn(16)) c.options |= 0x80u << in.byte() % 24;
    return c;
}

// A plan's largest size: small, or far beyond memory (a sort plan takes its scratch up front, so
// never one of mere gigabytes).
size_t planSize(FuzzInput& in) {
    // 0 to 64 elements; an empty plan is a legitimate draw.
    if (!in.oneIn(16)) return in.byte() % 65;
    static constexpr size_t kHuge[] = {SIZE_MAX, size_t(1) << 62, SIZE_MAX / 2};
    return in.pick(kHuge);
}

// An element count for a call on a plan of `most` elements: often within, sometimes at, one past
// or absurdly past.
size_t callSize(FuzzInput& in, size_t most) {
    // One byte selects both the case and the value. For most = 10, a byte of 100 gives min(10, 35)
    // = 10, 150 gives 10, 200 gives 11 and 220 gives 25.
    uint8_t b = in.byte();
    if (b < 128) return std::min<size_t>(most, b % 65);
    if (b < 176) return most;
    // For a plan of SIZE_MAX elements this wraps to 0, which is well defined for size_t and simply
    // becomes an empty call.
    if (b < 216) return most + 1;
    // Ignores the plan's size: bytes 216 to 239 give 21 to 44, past a small plan but within a
    // larger one.
    if (b < 240) return b % 65;
    // SIZE_MAX for an even byte, SIZE_MAX - 1 for an odd one, so that byte counts computed from it
    // overflow 64 bits.
    return SIZE_MAX - b % 2;
}

void expectResult(CUDPPResult r, const char* name) {
    expect(r == CUDPP_SUCCESS || r == CUDPP_ERROR_INVALID_HANDLE || r == CUDPP_ERROR_ILLEGAL_CONFIGURATION ||
               r == CUDPP_ERROR_UNKNOWN,
           name, "result outside the documented set");
}

void plan(Session& s) {
    static constexpr int32_t kLikely[] = {CUDPP_SCAN, CUDPP_SEGMENTED_SCAN, CUDPP_COMPACT, CUDPP_SORT_RADIX,
                                          CUDPP_RAND_MD5};
    // The likely algorithms leave out the sparse product and the reduction, which cudppPlan must
    // refuse; drawConfig still picks those now and then.
    Config c = drawConfig(s.in, s.in.pick(kLikely));
    size_t n = planSize(s.in), rows = s.in.oneIn(4) ? planSize(s.in) : 1 + s.in.byte() % 4;
    // Usually n plus 0 to 2. The independent draw may fall below n, which gives a plan whose rows
    // would overlap; multiScan checks that such rows are not run.
    size_t pitch = s.in.oneIn(4) ? planSize(s.in) : n + s.in.byte() % 3;
    CUDPPHandle handle = kUnwritten;
    CUDPPHandle* out = s.in.oneIn(16) ? nullptr : &handle;
    CUDPPResult r = cudppPlan(out, raw(c), n, rows, pitch);
    expectResult(r, "cudppPlan");
    if (r != CUDPP_SUCCESS) {
        expect(handle == kUnwritten || handle == CUDPP_INVALID_HANDLE, "cudppPlan",
               "a handle written on failure");
        // These configurations must be refused as illegal, but only when there is a place for the
        // handle, since with a null one another error may come first. For a servable configuration
        // any documented error is accepted, as the sizes may be impossible.
        bool unservable = c.algorithm == CUDPP_REDUCE || c.algorithm == CUDPP_SPMVMULT || c.algorithm < 0 ||
                          c.algorithm > CUDPP_RAND_MD5 || !knownCodes(c);
        if (unservable && out != nullptr)
            expect(r == CUDPP_ERROR_ILLEGAL_CONFIGURATION, "cudppPlan",
                   "configuration not refused as illegal");
        return;
    }
    expect(out != nullptr, "cudppPlan", "succeeded without a place for the handle");
    expect(knownCodes(c) && c.algorithm != CUDPP_REDUCE && c.algorithm != CUDPP_SPMVMULT &&
               c.algorithm >= 0 && c.algorithm <= CUDPP_RAND_MD5,
           "cudppPlan", "planned a configuration it cannot serve");
    // The liveness test has to come before the push_back below, otherwise the new entry would find
    // itself.
    expect(handle != CUDPP_INVALID_HANDLE && handle <= 0xFFFFFFFFu && !liveHandle(s, handle), "cudppPlan",
           "handle is the no-plan handle, wider than 32 bits, or already in use");
    s.plans.push_back({handle, c, n, rows, pitch});
}

// A handle for a call needing `algorithm`: mostly a live plan of it, else any live plan, a sparse
// matrix, a destroyed or made-up handle.
CUDPPHandle drawHandle(Session& s, int32_t algorithm) {
    // The tests below have only upper bounds, so a choice whose list is empty falls through to the
    // next one. With how = 3 and no plan of the algorithm, any live plan is taken; without plans,
    // a matrix; then perhaps a destroyed handle, and at last a made-up one.
    uint8_t how = s.in.byte() % 8;
    std::vector<CUDPPHandle> fitting;
    for (const Plan& p : s.plans) {
        if (p.config.algorithm == algorithm) fitting.push_back(p.handle);
    }
    if (how < 5 && !fitting.empty()) return fitting[s.in.below(fitting.size())];
    if (how < 6 && !s.plans.empty()) return s.plans[s.in.below(s.plans.size())].handle;
    if (how < 7 && !s.matrices.empty()) return s.matrices[s.in.below(s.matrices.size())].handle;
    if (how < 8 && !s.destroyed.empty() && s.in.oneIn(2)) return s.destroyed[s.in.below(s.destroyed.size())];
    // The last value equals 1 in its low 32 bits, so a lookup that cut handles to 32 bits would
    // mistake it for handle 1. Small values such as 1 and 2 may happen to be live, which the
    // callers' lookups allow for.
    static constexpr CUDPPHandle kMadeUp[] = {0, CUDPP_INVALID_HANDLE, SIZE_MAX, 1, 2, (size_t(1) << 32) + 1};
    return s.in.pick(kMadeUp);
}

// The plan a call found, after the result was checked against the handle: unknown handles are
// refused as such, and only a plan of the call's algorithm does any work.
const Plan* expectPlan(Session& s, CUDPPHandle handle, int32_t algorithm, CUDPPResult r, const char* name) {
    expectResult(r, name);
    // Null for a matrix handle as well as for an unknown one. Callers dereference the result only
    // after a success, for which it has been checked to be a plan of the right algorithm.
    const Plan* plan = findHandle(s.plans, handle);
    // A live handle of the wrong kind may be refused with any documented error; only a handle that
    // is live nowhere must give the invalid-handle code.
    if (!liveHandle(s, handle)) expect(r == CUDPP_ERROR_INVALID_HANDLE, name, "unknown handle not refused");
    if (r == CUDPP_SUCCESS) {
        expect(plan != nullptr && plan->config.algorithm == algorithm, name, "ran a handle of another kind");
    }
    return plan;
}

void destroyPlan(Session& s) {
    // Plans of other algorithms are reached too, through the fall-through choices in drawHandle.
    CUDPPHandle handle = drawHandle(s, CUDPP_SCAN);
    CUDPPResult r = cudppDestroyPlan(handle);
    expectResult(r, "cudppDestroyPlan");
    // Searches the plans alone, so the handle of a live matrix must be refused here just like an
    // unknown one.
    auto it = std::find_if(s.plans.begin(), s.plans.end(), [&](const Plan& p) { return p.handle == handle; });
    if (it == s.plans.end()) {
        expect(r == CUDPP_ERROR_INVALID_HANDLE, "cudppDestroyPlan", "destroyed what is no live plan");
        return;
    }
    expect(r == CUDPP_SUCCESS, "cudppDestroyPlan", "live plan not destroyed");
    s.destroyed.push_back(handle);
    s.plans.erase(it);
}

// The plan the handle names, or a made-up small one, for sizing the operands.
Plan shapeFor(Session& s, CUDPPHandle handle) {
    // Returns a copy, whatever the plan's algorithm, so operands have plausible sizes even for
    // calls that should be refused. The made-up shape is 16 ints in one row.
    if (const Plan* p = findHandle(s.plans, handle)) return *p;
    return Plan{handle, {0, 0, CUDPP_INT, 0}, 16, 1, 16};
}

// The product is formed in 128 bits because a size_t would wrap: 2^62 elements of 4 bytes would
// come out as 0 bytes, and an impossible request would look like an empty one.
size_t bytesOf(size_t n, size_t size) { return clampBytes(static_cast<unsigned __int128>(n) * size); }

// cudppScan and cudppSegmentedScan.
void scanCall(Session& s, const char* name, int32_t algorithm) {
    CUDPPHandle handle = drawHandle(s, algorithm);
    Plan shape = shapeFor(s, handle);
    size_t n = callSize(s.in, shape.n), size = elementSize(shape.config.datatype);
    Probe p(s.heap, s.in, name, true);
    void* out = p.device(bytesOf(n, size), size, Role::output);
    // One call in four is in place. The two addresses may also coincide by chance, so the test
    // below compares pointers instead of remembering the draw.
    const void* in = s.in.oneIn(4) ? out : p.device(bytesOf(n, size), size, Role::input);
    // The range was declared as an output only; in place it is read as well, so it is declared a
    // second time as an input.
    if (in == out) p.again(out, bytesOf(n, size), size, Role::input);
    const unsigned* flags = nullptr;
    if (algorithm == CUDPP_SEGMENTED_SCAN)
        flags = static_cast<const unsigned*>(p.device(bytesOf(n, 4), 4, Role::input));
    CUDPPResult r = CUDPP_SUCCESS;
    p.call([&] {
        r = algorithm == CUDPP_SCAN ? cudppScan(handle, out, in, n)
                                    : cudppSegmentedScan(handle, out, in, flags, n);
    });
    const Plan* plan = expectPlan(s, handle, algorithm, r, name);
    // Reads plan only after a success, when expectPlan has required it to be non-null.
    if (r == CUDPP_SUCCESS) expect(n <= plan->n, name, "ran more elements than its plan serves");
    p.verify(r == CUDPP_SUCCESS, n > 0);
}

void scan(Session& s) { scanCall(s, "cudppScan", CUDPP_SCAN); }
void segmentedScan(Session& s) { scanCall(s, "cudppSegmentedScan", CUDPP_SEGMENTED_SCAN); }

void multiScan(Session& s) {
    CUDPPHandle handle = drawHandle(s, CUDPP_SCAN);
    Plan shape = shapeFor(s, handle);
    // The row count is drawn like an element count, so it too may be zero, one past the plan's or
    // close to SIZE_MAX.
    size_t n = callSize(s.in, shape.n), rows = callSize(s.in, shape.rows),
           size = elementSize(shape.config.datatype);
    // Rows start a pitch apart; only the last need be whole.
    size_t elements =
        n == 0 || rows == 0 ? 0 : clampBytes(static_cast<unsigned __int128>(rows - 1) * shape.pitch + n);
    // With n = 5, rows = 3 and a pitch of 8, elements is 2 * 8 + 5 = 21, or 84 bytes of int. Zero
    // elements or rows give 0, a case split off above because rows - 1 would wrap.
    size_t bytes = bytesOf(elements, size);
    Probe p(s.heap, s.in, "cudppMultiScan", true);
    void* out = p.device(bytes, size, Role::output);
    const void* in = s.in.oneIn(4) ? out : p.device(bytes, size, Role::input);
    if (in == out) p.again(out, bytes, size, Role::input);
    CUDPPResult r = CUDPP_SUCCESS;
    p.call([&] { r = cudppMultiScan(handle, out, in, n, rows); });
    const Plan* plan = expectPlan(s, handle, CUDPP_SCAN, r, "cudppMultiScan");
    if (r == CUDPP_SUCCESS) {
        // The pitch matters only from the second row on. A plan with n = 10 and pitch 4 may run
        // one row of 10, but two rows only up to 4 elements each.
        expect(n <= plan->n && rows <= plan->rows && (rows <= 1 || n <= plan->pitch), "cudppMultiScan",
               "ran more elements or rows than its plan serves, or overlapping rows");
    }
    p.verify(r == CUDPP_SUCCESS, bytes > 0);
}

void compact(Session& s) {
    CUDPPHandle handle = drawHandle(s, CUDPP_COMPACT);
    Plan shape = shapeFor(s, handle);
    size_t n = callSize(s.in, shape.n), size = elementSize(shape.config.datatype);
    Probe p(s.heap, s.in, "cudppCompact", true);
    void* out = p.device(bytesOf(n, size), size, Role::output);
    // The count is drawn as device memory like the arrays, so it may be misplaced or overlap them.
    auto* count = static_cast<size_t*>(p.device(sizeof(size_t), alignof(size_t), Role::output));
    const void* in = p.device(bytesOf(n, size), size, Role::input);
    auto* flags = static_cast<const unsigned*>(p.device(bytesOf(n, 4), 4, Role::input));
    // The kept count the flags call for, read before the call may overwrite them.
    size_t expected = 0;
    // The drawn address may lie outside every allocation or be misaligned, and reading it here
    // would then fault in the fuzzer itself instead of testing the call.
    bool readable = s.heap.contains(flags, bytesOf(n, 4)) && reinterpret_cast<uintptr_t>(flags) % 4 == 0;
    // Any nonzero flag keeps its element: flags 3, 0, 1 give 2.
    for (size_t i = 0; readable && i < n; ++i) expected += flags[i] != 0;
    CUDPPResult r = CUDPP_SUCCESS;
    p.call([&] { r = cudppCompact(handle, out, count, in, flags, n); });
    const Plan* plan = expectPlan(s, handle, CUDPP_COMPACT, r, "cudppCompact");
    if (r == CUDPP_SUCCESS) {
        expect(n <= plan->n, "cudppCompact", "ran more elements than its plan serves");
        expect(*count == expected, "cudppCompact", "kept count differs from the flags set");
    }
    // True even for n = 0, unlike in the scans, because the count is an output whatever the number
    // of elements.
    p.verify(r == CUDPP_SUCCESS, true);
}

void sort(Session& s) {
    CUDPPHandle handle = drawHandle(s, CUDPP_SORT_RADIX);
    Plan shape = shapeFor(s, handle);
    size_t n = callSize(s.in, shape.n);
    // Taken from the plan the handle names, even one of another algorithm; the made-up shape has
    // no options, so it counts as keys only.
    bool pairs = (shape.config.options & CUDPP_OPTION_KEY_VALUE_PAIRS) != 0;
    // Widths from 1 to 32 are valid; 0, 33, -1 and INT_MIN must not lead to a successful sort of
    // unsigned keys.
    static constexpr int kBits[] = {32, 8, 1, 16, 31, 24, 0, 33, -1, INT_MIN};
    int keyBits = s.in.pick(kBits);
    Probe p(s.heap, s.in, "cudppSort", true);
    auto* keys = static_cast<uint32_t*>(p.device(bytesOf(n, 4), 4, Role::output));
    // Values are used only with key-value pairs; they may then point anywhere.
    auto* values = static_cast<uint32_t*>(p.device(bytesOf(n, 4), 4, pairs ? Role::output : Role::input));
    CUDPPResult r = CUDPP_SUCCESS;
    p.call([&] { r = cudppSort(handle, keys, values, keyBits, n); });
    const Plan* plan = expectPlan(s, handle, CUDPP_SORT_RADIX, r, "cudppSort");
    if (r == CUDPP_SUCCESS && pairs) {
        auto k = reinterpret_cast<uintptr_t>(keys), v = reinterpret_cast<uintptr_t>(values);
        // The ranges are half-open, so they may touch: with keys at 0x100 and n = 4, values may
        // start at 0x110 but not at 0x10C.
        expect(n == 0 || k + 4 * n <= v || v + 4 * n <= k, "cudppSort", "sorted values overlapping the keys");
    }
    // The order is checked for unsigned keys alone, because the masked comparison below is an
    // unsigned one.
    if (r == CUDPP_SUCCESS && plan->config.datatype == CUDPP_UINT) {
        expect(n <= plan->n && keyBits >= 1 && keyBits <= 32, "cudppSort",
               "ran past its plan or with bad key bits");
        // Full width is a case of its own because shifting a 32-bit value by 32 is undefined. For
        // 8 bits the mask is 0xFF.
        uint32_t mask = keyBits == 32 ? 0xFFFFFFFFu : (1u << keyBits) - 1;
        // Starts at 1 so that n = 0 and n = 1 compare nothing. Only the sorted bits count: with 8
        // bits, 0x105 may stand before 0x006.
        for (size_t i = 1; i < n; ++i)
            expect((keys[i - 1] & mask) <= (keys[i] & mask), "cudppSort", "keys not in order");
    }
    p.verify(r == CUDPP_SUCCESS, n > 0, pairs);
}

void sparseMatrix(Session& s) {
    Config c = drawConfig(s.in, CUDPP_SPMVMULT);
    // Up to 16 rows and 64 entries, with zero possible for either.
    size_t rows = s.in.byte() % 17, nnz = s.in.byte() % 65;
    // Host arrays of the sizes the call reads; a sound structure, now and then broken.
    std::vector<unsigned> starts(rows), columns(nnz);
    // Spreads the entries evenly: 10 entries over 4 rows start at 0, 2, 5 and 7. The starts never
    // decrease and stay within nnz, as the soundness test below demands.
    for (size_t i = 0; i < rows; ++i) starts[i] = static_cast<unsigned>(nnz * i / std::max<size_t>(rows, 1));
    // Without rows there is nothing to take the remainder by, so the column is 0. That is still
    // out of range, which makes a matrix with entries but no rows unsound.
    for (size_t j = 0; j < nnz; ++j) columns[j] = static_cast<unsigned>(rows == 0 ? 0 : s.in.byte() % rows);
    bool broken = s.in.oneIn(6);
    // A start beyond nnz is unsound at any position: either the last start exceeds nnz or the
    // sequence decreases somewhere after it.
    if (broken && rows > 0) starts[s.in.below(rows)] = static_cast<unsigned>(nnz + 1 + s.in.byte());
    // Always at least rows, hence out of range. With neither rows nor entries, broken changes
    // nothing.
    if (broken && nnz > 0) columns[s.in.below(nnz)] = static_cast<unsigned>(rows + s.in.byte());
    // The extra element keeps the vector non-empty, so A is null only when drawn so, even for nnz
    // = 0.
    std::vector<uint32_t> values(nnz + 1, 0x3F800000u);  // 1.0f, and 1065353216 as an integer
    const void* A = s.in.oneIn(16) ? nullptr : values.data();
    const unsigned* pStarts = s.in.oneIn(16) ? nullptr : starts.data();
    const unsigned* pColumns = s.in.oneIn(16) ? nullptr : columns.data();
    CUDPPHandle handle = kUnwritten;
    CUDPPHandle* out = s.in.oneIn(16) ? nullptr : &handle;
    CUDPPResult r = cudppSparseMatrix(out, raw(c), nnz, rows, A, pStarts, pColumns);
    expectResult(r, "cudppSparseMatrix");
    // The arrays are judged as built, whether or not a null was passed in their place. back() is
    // undefined on an empty vector, hence the test for zero rows; a matrix with no rows and no
    // entries is sound.
    bool sound = std::is_sorted(starts.begin(), starts.end()) && (rows == 0 || starts.back() <= nnz) &&
                 std::all_of(columns.begin(), columns.end(), [&](unsigned col) { return col < rows; });
    bool servable = c.algorithm == CUDPP_SPMVMULT && knownCodes(c) &&
                    (c.datatype == CUDPP_FLOAT || c.datatype == CUDPP_INT || c.datatype == CUDPP_UINT);
    // Any documented error is accepted here, even for a sound matrix; the strict demands below
    // apply to successes.
    if (r != CUDPP_SUCCESS) {
        expect(handle == kUnwritten || handle == CUDPP_INVALID_HANDLE, "cudppSparseMatrix",
               "a handle written on failure");
        return;
    }
    expect(out != nullptr && A != nullptr && pStarts != nullptr && pColumns != nullptr, "cudppSparseMatrix",
           "succeeded without its arrays or a place for the handle");
    expect(servable && sound, "cudppSparseMatrix",
           "accepted an unservable configuration or unsound structure");
    expect(handle != CUDPP_INVALID_HANDLE && handle <= 0xFFFFFFFFu && !liveHandle(s, handle),
           "cudppSparseMatrix", "handle is the no-plan handle, wider than 32 bits, or already in use");
    s.matrices.push_back({handle, c.datatype, rows});
}

CUDPPHandle drawMatrix(Session& s) {
    // Mostly a live matrix. The fallback asks for plans of the sparse algorithm, which plan()
    // never records, so drawHandle goes on to other plans, matrices, destroyed or made-up handles.
    if (!s.matrices.empty() && !s.in.oneIn(4)) return s.matrices[s.in.below(s.matrices.size())].handle;
    return drawHandle(s, CUDPP_SPMVMULT);
}

void destroySparseMatrix(Session& s) {
    CUDPPHandle handle = drawMatrix(s);
    CUDPPResult r = cudppDestroySparseMatrix(handle);
    expectResult(r, "cudppDestroySparseMatrix");
    // The counterpart of destroyPlan: a live plan's handle must be refused here. The entry is
    // moved to destroyed so that later draws can try it again.
    auto it = std::find_if(s.matrices.begin(), s.matrices.end(),
                           [&](const Matrix& m) { return m.handle == handle; });
    if (it == s.matrices.end()) {
        expect(r == CUDPP_ERROR_INVALID_HANDLE, "cudppDestroySparseMatrix",
               "destroyed what is no live matrix");
        return;
    }
    expect(r == CUDPP_SUCCESS, "cudppDestroySparseMatrix", "live matrix not destroyed");
    s.destroyed.push_back(handle);
    s.matrices.erase(it);
}

void multiply(Session& s) {
    CUDPPHandle handle = drawMatrix(s);
    const Matrix* m = findHandle(s.matrices, handle);
    // Every datatype accepted for a matrix takes 4 bytes, so the size is fixed. Without a live
    // matrix, 8 rows serve to size vectors for a call that must be refused.
    size_t rows = m != nullptr ? m->rows : 8, size = 4;
    Probe p(s.heap, s.in, "cudppSparseMatrixVectorMultiply", true);
    void* y = p.device(bytesOf(rows, size), size, Role::output);
    const void* x = p.device(bytesOf(rows, size), size, Role::input);
    CUDPPResult r = CUDPP_SUCCESS;
    p.call([&] { r = cudppSparseMatrixVectorMultiply(handle, y, x); });
    expectResult(r, "cudppSparseMatrixVectorMultiply");
    // With a live matrix the call may still fail, as the drawn addresses can be unusable.
    if (m == nullptr)
        expect(r == CUDPP_ERROR_INVALID_HANDLE, "cudppSparseMatrixVectorMultiply", "not a live matrix");
    p.verify(r == CUDPP_SUCCESS, rows > 0);
}

void rand(Session& s) {
    CUDPPHandle handle = drawHandle(s, CUDPP_RAND_MD5);
    Plan shape = shapeFor(s, handle);
    size_t n = callSize(s.in, shape.n);
    Probe p(s.heap, s.in, "cudppRand", true);
    // Output is sized at 4 bytes an element whatever the plan's datatype, so a plan of chars needs
    // four times its elementSize here.
    void* out = p.device(bytesOf(n, 4), 4, Role::output);
    CUDPPResult r = CUDPP_SUCCESS;
    p.call([&] { r = cudppRand(handle, out, n); });
    const Plan* plan = expectPlan(s, handle, CUDPP_RAND_MD5, r, "cudppRand");
    if (r == CUDPP_SUCCESS) expect(n <= plan->n, "cudppRand", "ran more elements than its plan serves");
    p.verify(r == CUDPP_SUCCESS, n > 0);
}

void randSeed(Session& s) {
    CUDPPHandle handle = drawHandle(s, CUDPP_RAND_MD5);
    // Takes no device address, so there is no Probe; only the result is checked against the
    // handle.
    CUDPPResult r = cudppRandSeed(handle, s.in.word());
    expectPlan(s, handle, CUDPP_RAND_MD5, r, "cudppRandSeed");
}

using Operation = void (*)(Session&);
// The input picks an entry by its index, so adding, removing or moving one changes what saved
// inputs do. An entry listed twice is drawn twice as often, which keeps plans in supply for the
// calls that need them.
constexpr Operation kOperations[] = {
    [](Session& s) { s.heap.allocateDrawn(s.in, true); },
    [](Session& s) { s.heap.releaseDrawn(s.in, true); },
    [](Session& s) { s.heap.scribble(s.in); },
    plan,
    plan,
    destroyPlan,
    scan,
    multiScan,
    segmentedScan,
    compact,
    sort,
    sparseMatrix,
    destroySparseMatrix,
    multiply,
    rand,
    randSeed,
};
constexpr size_t kOperationCount = sizeof(kOperations) / sizeof(kOperations[0]);

}  // namespace
}  // namespace vexorfuzz

// Device memory comes from the BLAS stand-in's allocator, as in a Java program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer calls this once, before the first input, so the allocator is ready by the time any
    // session draws memory.
    vexorfuzz::expect(cublasInit() == CUBLAS_STATUS_SUCCESS, "cublasInit", "did not start");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vexorfuzz;
    Session s(data, size);
    // Each operation takes its own draws from the same input, so the bytes one consumes decide
    // what the next one sees.
    for (int i = 0; i < kCallsPerInput && !s.in.done(); ++i) kOperations[s.in.below(kOperationCount)](s);
    // The lists hold what should still be live, so every destruction must succeed; a failure means
    // an earlier call took away a handle that was not its own. Nothing is erased while iterating,
    // as the session ends here.
    for (const Plan& p : s.plans)
        expect(cudppDestroyPlan(p.handle) == CUDPP_SUCCESS, "cudppDestroyPlan", "live plan lost");
    for (const Matrix& m : s.matrices)
        expect(cudppDestroySparseMatrix(m.handle) == CUDPP_SUCCESS, "cudppDestroySparseMatrix",
               "live matrix lost");
    s.heap.releaseAll();
    return 0;
}
