// Fuzzes the FFT stand-in through its C interface: each input is a sequence of plan creations
// (1-D, 2-D, 3-D, of every kind and of unknown ones, with zero, negative and overflowing sizes),
// destructions (of live, destroyed and made-up ids) and transforms of all six kinds on addresses
// drawn by the device model (see device_model.h), in and out of place. Beside what the sanitizers
// see: results in the documented set, a plan id only on success, transforms only on a live plan
// of their kind over ranges wholly inside allocations and apart (or the same, in place), and
// memory changed only where the transform writes. Every plan is destroyed and every allocation
// released at the end of each input.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "cufft.h"
#include "device_model.h"

namespace vexorfuzz {
namespace {

constexpr int kCallsPerInput = 32;
constexpr cufftHandle kUnwritten = -12345;  // what a plan id holds until a plan call writes it

struct Shape {
    int rank;
    int n[3];
    int batch;
};

// The kind's precision and which of its buffers are complex.
struct Kind {
    cufftType type;
    size_t real;  // bytes of one real
    bool complexIn, complexOut;
};

constexpr Kind kKinds[] = {
    {CUFFT_C2C, 4, true, true}, {CUFFT_R2C, 4, false, true}, {CUFFT_C2R, 4, true, false},
    {CUFFT_Z2Z, 8, true, true}, {CUFFT_D2Z, 8, false, true}, {CUFFT_Z2D, 8, true, false},
};

const Kind* kindOf(cufftType type) {
    for (const Kind& k : kKinds) {
        if (k.type == type) return &k;
    }
    return nullptr;
}

// Bytes of a transform's buffers, from the interface's layout: row-major, the fastest dimension
// holding n complex values, or n reals, or n/2+1 complex values on the complex side of a real
// transform; in place, the one buffer holds the larger of the two.
struct Footprint {
    size_t in, out, inPlace;
};

Footprint footprintOf(const Shape& shape, const Kind& kind) {
    unsigned __int128 rows = static_cast<unsigned __int128>(shape.batch);
    for (int d = 0; d + 1 < shape.rank; ++d) rows *= static_cast<unsigned>(shape.n[d]);
    unsigned last = static_cast<unsigned>(shape.n[shape.rank - 1]);
    bool real = !(kind.complexIn && kind.complexOut);
    size_t complexBytes = clampBytes(rows * (real ? last / 2 + 1 : last) * 2 * kind.real);
    size_t realBytes = clampBytes(rows * last * kind.real);
    return {kind.complexIn ? complexBytes : realBytes, kind.complexOut ? complexBytes : realBytes,
            complexBytes};
}

struct Plan {
    cufftHandle id;
    Shape shape;
    cufftType type;
};

struct Session {
    Session(const uint8_t* data, size_t size) : in(data, size) {}
    FuzzInput in;
    DeviceModel heap;
    std::vector<Plan> plans;
    std::vector<cufftHandle> destroyed;
};

bool live(const Session& s, cufftHandle id) {
    return std::any_of(s.plans.begin(), s.plans.end(), [&](const Plan& p) { return p.id == id; });
}

// A transform size: mostly up to 16, sometimes up to 64, sometimes refused.
int extent(FuzzInput& in) {
    uint8_t b = in.byte();
    if (b < 200) return 1 + b % 16;
    if (b < 240) return b % 65;
    static constexpr int kRefused[] = {0, -1, -64, INT_MIN};
    return kRefused[b % 4];
}

cufftType drawType(FuzzInput& in) {
    static constexpr cufftType kTypes[] = {CUFFT_C2C, CUFFT_R2C, CUFFT_C2R, CUFFT_Z2Z, CUFFT_D2Z, CUFFT_Z2D,
                                           CUFFT_C2C, CUFFT_R2C, CUFFT_C2R, CUFFT_Z2Z, CUFFT_D2Z, CUFFT_Z2D,
                                           0,         0x2b,      -1,        0x6b};
    return in.pick(kTypes);
}

void makePlan(Session& s, int rank) {
    Shape shape{rank, {1, 1, 1}, 1};
    for (int d = 0; d < rank; ++d) shape.n[d] = extent(s.in);
    if (rank == 1) shape.batch = s.in.oneIn(4) ? extent(s.in) : 1 + s.in.byte() % 4;
    // Now and then sizes whose buffers overflow the address space; never one of mere gigabytes,
    // which would really be planned.
    bool huge = s.in.oneIn(24);
    if (huge) {
        for (int d = 0; d < rank; ++d) shape.n[d] = shape.n[d] > 0 ? INT_MAX : shape.n[d];
        shape.batch = rank == 1 && shape.batch > 0 ? INT_MAX : shape.batch;
    }
    cufftType type = drawType(s.in);
    cufftHandle id = kUnwritten;
    cufftHandle* out = s.in.oneIn(16) ? nullptr : &id;
    const char* name = rank == 1 ? "cufftPlan1d" : rank == 2 ? "cufftPlan2d" : "cufftPlan3d";
    cufftResult result = rank == 1   ? cufftPlan1d(out, shape.n[0], type, shape.batch)
                         : rank == 2 ? cufftPlan2d(out, shape.n[0], shape.n[1], type)
                                     : cufftPlan3d(out, shape.n[0], shape.n[1], shape.n[2], type);

    bool badSize = shape.batch < 1 || std::any_of(shape.n, shape.n + rank, [](int n) { return n < 1; });
    bool badType = kindOf(type) == nullptr;
    if (out == nullptr) {
        expect(result == CUFFT_INVALID_VALUE, name, "null plan address not refused");
    } else if (badSize || badType) {
        expect((badSize && result == CUFFT_INVALID_SIZE) || (badType && result == CUFFT_INVALID_TYPE), name,
               "size below 1 or unknown kind not refused as such");
    } else if (huge) {
        expect(result == CUFFT_INVALID_SIZE || result == CUFFT_ALLOC_FAILED, name,
               "impossible size not refused");
    } else {
        expect(result == CUFFT_SUCCESS, name, "a small valid plan failed");
    }
    if (result != CUFFT_SUCCESS) {
        expect(id == kUnwritten, name, "plan id written by a failed call");
        return;
    }
    expect(!live(s, id), name, "the id of a live plan given out again");
    s.plans.push_back({id, shape, type});
}

void plan1d(Session& s) { makePlan(s, 1); }
void plan2d(Session& s) { makePlan(s, 2); }
void plan3d(Session& s) { makePlan(s, 3); }

// A plan id: live (mostly one of `type`), destroyed, or made up.
cufftHandle drawHandle(Session& s, cufftType type) {
    uint8_t how = s.in.byte() % 8;
    std::vector<const Plan*> ofType;
    for (const Plan& p : s.plans) {
        if (p.type == type) ofType.push_back(&p);
    }
    if (how < 5 && !ofType.empty()) return ofType[s.in.below(ofType.size())]->id;
    if (how < 6 && !s.plans.empty()) return s.plans[s.in.below(s.plans.size())].id;
    if (how < 7 && !s.destroyed.empty()) return s.destroyed[s.in.below(s.destroyed.size())];
    static constexpr cufftHandle kMadeUp[] = {0, -1, INT_MAX, INT_MIN, 1, 2, 1000};
    return s.in.pick(kMadeUp);
}

void destroy(Session& s) {
    cufftHandle id = drawHandle(s, drawType(s.in));
    cufftResult result = cufftDestroy(id);
    auto it = std::find_if(s.plans.begin(), s.plans.end(), [&](const Plan& p) { return p.id == id; });
    if (it == s.plans.end()) {
        expect(result == CUFFT_INVALID_PLAN, "cufftDestroy", "unknown or destroyed plan not refused");
        return;
    }
    expect(result == CUFFT_SUCCESS, "cufftDestroy", "live plan not destroyed");
    s.destroyed.push_back(id);
    s.plans.erase(it);
}

bool apart(const void* a, size_t aBytes, const void* b, size_t bBytes) {
    auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x + aBytes <= y || y + bBytes <= x;
}

// One transform of `type`; `run(id, in, out, direction)` makes the call.
template <class Run>
void transform(Session& s, const char* name, cufftType type, bool takesDirection, Run&& run) {
    const Kind& kind = *kindOf(type);
    cufftHandle id = drawHandle(s, type);
    auto plan = std::find_if(s.plans.begin(), s.plans.end(), [&](const Plan& p) { return p.id == id; });
    // Buffers follow the plan's shape where there is one, else a small made-up one.
    Shape shape = plan != s.plans.end() ? plan->shape : Shape{1, {extent(s.in), 1, 1}, 1};
    if (shape.n[0] < 1) shape.n[0] = 1;
    Footprint bytes = footprintOf(shape, kind);
    static constexpr int kDirections[] = {CUFFT_FORWARD, CUFFT_INVERSE, CUFFT_FORWARD, CUFFT_INVERSE, 0, 2,
                                          INT_MIN};
    int direction = takesDirection ? s.in.pick(kDirections) : CUFFT_FORWARD;
    bool inPlace = s.in.oneIn(3);

    // A complex-to-real transform may overwrite its input.
    Role inRole = kind.complexIn && !kind.complexOut ? Role::output : Role::input;
    Probe p(s.heap, s.in, name, true, false);
    void* in = p.device(inPlace ? bytes.inPlace : bytes.in, kind.real, inPlace ? Role::output : inRole);
    void* out = inPlace ? in : p.device(bytes.out, kind.real, Role::output);
    if (out == in) {  // drawn so, or by chance: in place either way
        inPlace = true;
        p.again(in, bytes.inPlace, kind.real, Role::output);
    }
    cufftResult result = CUFFT_SUCCESS;
    p.call([&] { result = run(id, in, out, direction); });

    expect(result == CUFFT_SUCCESS || result == CUFFT_INVALID_PLAN || result == CUFFT_INVALID_TYPE ||
               result == CUFFT_INVALID_VALUE || result == CUFFT_EXEC_FAILED,
           name, "result outside the documented set");
    if (plan == s.plans.end())
        expect(result == CUFFT_INVALID_PLAN, name, "unknown or destroyed plan not refused");
    if (result == CUFFT_SUCCESS) {
        expect(plan->type == type, name, "ran a plan of another kind");
        expect(direction == CUFFT_FORWARD || direction == CUFFT_INVERSE, name, "ran an unknown direction");
        expect(inPlace || apart(in, bytes.in, out, bytes.out), name,
               "ran on overlapping buffers out of place");
    }
    p.verify(result == CUFFT_SUCCESS, true);
}

template <class In, class Out>
void transform(Session& s, const char* name, cufftType type, cufftResult (*f)(cufftHandle, In*, Out*)) {
    transform(s, name, type, false, [&](cufftHandle id, void* in, void* out, int) {
        return f(id, static_cast<In*>(in), static_cast<Out*>(out));
    });
}

template <class T>
void transform(Session& s, const char* name, cufftType type, cufftResult (*f)(cufftHandle, T*, T*, int)) {
    transform(s, name, type, true, [&](cufftHandle id, void* in, void* out, int direction) {
        return f(id, static_cast<T*>(in), static_cast<T*>(out), direction);
    });
}

#define VEXOR_FUZZ_TRANSFORM(function, type) [](Session& s) { transform(s, #function, type, function); }

using Operation = void (*)(Session&);
constexpr Operation kOperations[] = {
    [](Session& s) { s.heap.allocateDrawn(s.in, true); },
    [](Session& s) { s.heap.releaseDrawn(s.in, true); },
    [](Session& s) { s.heap.scribble(s.in); },
    plan1d,
    plan1d,
    plan2d,
    plan3d,
    destroy,
    VEXOR_FUZZ_TRANSFORM(cufftExecC2C, CUFFT_C2C),
    VEXOR_FUZZ_TRANSFORM(cufftExecR2C, CUFFT_R2C),
    VEXOR_FUZZ_TRANSFORM(cufftExecC2R, CUFFT_C2R),
    VEXOR_FUZZ_TRANSFORM(cufftExecZ2Z, CUFFT_Z2Z),
    VEXOR_FUZZ_TRANSFORM(cufftExecD2Z, CUFFT_D2Z),
    VEXOR_FUZZ_TRANSFORM(cufftExecZ2D, CUFFT_Z2D),
};
constexpr size_t kOperationCount = sizeof(kOperations) / sizeof(kOperations[0]);

}  // namespace
}  // namespace vexorfuzz

// Device memory comes from the BLAS stand-in's allocator, as in a Java program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexorfuzz::expect(cublasInit() == CUBLAS_STATUS_SUCCESS, "cublasInit", "did not start");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vexorfuzz;
    Session s(data, size);
    for (int i = 0; i < kCallsPerInput && !s.in.done(); ++i) kOperations[s.in.below(kOperationCount)](s);
    for (const Plan& p : s.plans)
        expect(cufftDestroy(p.id) == CUFFT_SUCCESS, "cufftDestroy", "live plan lost");
    s.heap.releaseAll();
    return 0;
}
