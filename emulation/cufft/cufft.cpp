// The CUFFT stand-in on FFTW. A plan holds the FFTW plans of its transform, made at plan time
// on scratch arrays (one per direction and placement), and runs them on the caller's buffers
// through FFTW's new-array execute functions: a transform adds a table look-up and the range
// checks to FFTW's own work, nothing else.
//
// A plan FFTW could not index, or whose planning would not fit in the memory the process can
// get (plan_memory.h), is refused before FFTW sees it: FFTW aborts the process where an
// allocation fails. For the same reason transforms whose FFTW plans allocate buffers as they
// run (prime factors beyond FFTW's codelets) wait, on many threads at once, until their buffers
// fit together. FFTW's planner is not thread-safe, so planning and plan destruction take
// one lock; execution takes none. Multi-dimensional complex-to-real transforms out of place
// may overwrite their input (FFTW cannot keep it), as the device library's do.
#include "cufft.h"

#include <fftw3.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <shared_mutex>
#include <unordered_map>

#include "cufft_plan_flags.h"
#include "loop_pool.h"
#include "plan_memory.h"
#include "vexor_devheap.h"

#define CUFFTEMU_API extern "C" __attribute__((visibility("default")))

namespace {

// The two FFTW precisions behind one set of names.
template <typename Real>
struct Fftw;

template <>
struct Fftw<float> {
    using Plan = fftwf_plan;
    using Complex = fftwf_complex;
    using Dim = fftwf_iodim64;
    static constexpr auto planDft = fftwf_plan_guru64_dft;
    static constexpr auto planR2c = fftwf_plan_guru64_dft_r2c;
    static constexpr auto planC2r = fftwf_plan_guru64_dft_c2r;
    static constexpr auto executeDft = fftwf_execute_dft;
    static constexpr auto executeR2c = fftwf_execute_dft_r2c;
    static constexpr auto executeC2r = fftwf_execute_dft_c2r;
    static constexpr auto destroy = fftwf_destroy_plan;
    static constexpr auto alignmentOf = fftwf_alignment_of;
    static constexpr auto withThreads = fftwf_plan_with_nthreads;
    static constexpr auto allocate = fftwf_malloc;
    static constexpr auto release = fftwf_free;
};

template <>
struct Fftw<double> {
    using Plan = fftw_plan;
    using Complex = fftw_complex;
    using Dim = fftw_iodim64;
    static constexpr auto planDft = fftw_plan_guru64_dft;
    static constexpr auto planR2c = fftw_plan_guru64_dft_r2c;
    static constexpr auto planC2r = fftw_plan_guru64_dft_c2r;
    static constexpr auto executeDft = fftw_execute_dft;
    static constexpr auto executeR2c = fftw_execute_dft_r2c;
    static constexpr auto executeC2r = fftw_execute_dft_c2r;
    static constexpr auto destroy = fftw_destroy_plan;
    static constexpr auto alignmentOf = fftw_alignment_of;
    static constexpr auto withThreads = fftw_plan_with_nthreads;
    static constexpr auto allocate = fftw_malloc;
    static constexpr auto release = fftw_free;
};

// Keeps the process's SIGILL action as it was across FFTW's set-up and planning: on 32-bit
// x86 FFTW probes for SSE2 under a SIGILL handler of its own and puts the old one back with
// signal(), which drops the flags it was installed with (a JVM's handler would lose
// SA_SIGINFO), so the action is restored whole.
class SigillKeeper {
public:
    SigillKeeper() : kept_(sigaction(SIGILL, nullptr, &saved_) == 0) {}
    ~SigillKeeper() {
        if (kept_) sigaction(SIGILL, &saved_, nullptr);
    }
    SigillKeeper(const SigillKeeper&) = delete;
    SigillKeeper& operator=(const SigillKeeper&) = delete;

private:
    struct sigaction saved_ {};
    bool kept_;
};

// FFTW's SSE2 probes: exported by Debian's builds but not declared in fftw3.h, so weak, and
// skipped where a build lacks them.
extern "C" int fftw_have_simd_sse2(void) __attribute__((weak));
extern "C" int fftwf_have_simd_sse2(void) __attribute__((weak));

// Sets FFTW's threads up on the stand-in's loop pool, after running its SSE2 probes (which cache their answer) each on
// its own under a kept action. A probe's signal() leaves the JVM's handler without its
// SA_SIGINFO until the keeper restores it, and a JVM under -Xcheck:jni that looks then warns
// "SIGILL handler modified": probed inside a first planning, that lasted over a millisecond
// and one JVM in five warned; on its own it lasts microseconds.
bool initThreads() {
    for (auto probe : {fftw_have_simd_sse2, fftwf_have_simd_sse2}) {
        SigillKeeper keeper;
        if (probe != nullptr) probe();
    }
    SigillKeeper keeper;
    if (fftw_init_threads() == 0 || fftwf_init_threads() == 0) return false;
    fftw_threads_set_callback(vexor::cufftemu::runParallelLoop, nullptr);
    fftwf_threads_set_callback(vexor::cufftemu::runParallelLoop, nullptr);
    return true;
}

// A problem FFTW has planned: precision, family, rank, extents and batch.
using ShapeKey = std::array<ptrdiff_t, 7>;

// The planner lock, and what FFTW's wisdom holds. FFTW keeps what it learned about every
// problem it planned (about a kilobyte each) after the plan is gone, so a program that plans
// ever new sizes grows without end. Wisdom is forgotten whenever a new problem would make it
// hold more than kWisdomShapes: the sizes a program keeps planning are learned again once per
// such round, and within it planning one of them again uses what was learned. Forgetting
// leaves live plans as they are. Threaded execution must be set up before FFTW makes its
// first plan.
struct Planner {
    static constexpr size_t kWisdomShapes = 256;

    std::mutex lock;
    bool threadsReady = initThreads();
    std::set<ShapeKey> learned;  // the problems in FFTW's wisdom

    // Caller holds the lock, and is about to plan `shape`.
    void willPlan(const ShapeKey& shape) {
        if (learned.count(shape) != 0) return;
        if (learned.size() >= kWisdomShapes) {
            fftw_forget_wisdom();
            fftwf_forget_wisdom();
            learned.clear();
        }
        learned.insert(shape);
    }
};

Planner& planner() {
    static Planner* instance = new Planner;  // never destroyed: plans may die during exit
    return *instance;
}

// Held while FFTW plans: the planner lock, and the SIGILL action kept.
struct PlanningLock {
    std::lock_guard<std::mutex> lock{planner().lock};
    SigillKeeper keeper;
};

enum class Family { complexToComplex, realToComplex, complexToReal };

// How one buffer of a transform holds its values along the fastest dimension.
enum class Side { complex, real, halfComplex };

Side inputSide(Family family) {
    switch (family) {
        case Family::complexToComplex:
            return Side::complex;
        case Family::realToComplex:
            return Side::real;
        case Family::complexToReal:
            return Side::halfComplex;
    }
    return Side::complex;
}

Side outputSide(Family family) {
    switch (family) {
        case Family::complexToComplex:
            return Side::complex;
        case Family::realToComplex:
            return Side::halfComplex;
        case Family::complexToReal:
            return Side::real;
    }
    return Side::complex;
}

// Row-major sizes, nx first; 2-D and 3-D plans have a batch of 1.
struct Shape {
    int rank;
    ptrdiff_t n[3];
    ptrdiff_t batch;
};

// Values along the fastest dimension. Real data in place is padded to the complex length, as
// FFTW lays out in-place real transforms.
uint64_t lastExtent(const Shape& shape, Side side, bool inPlace) {
    auto n = static_cast<uint64_t>(shape.n[shape.rank - 1]);
    switch (side) {
        case Side::complex:
            return n;
        case Side::halfComplex:
            return n / 2 + 1;
        case Side::real:
            return inPlace ? 2 * (n / 2 + 1) : n;
    }
    return n;
}

// Strides of a buffer in its own elements (reals or complex values), and the distance from
// one batch to the next.
struct Layout {
    ptrdiff_t stride[3];
    ptrdiff_t distance;
};

Layout layoutOf(const Shape& shape, Side side, bool inPlace) {
    Layout layout{};
    ptrdiff_t span = 1;
    for (int d = shape.rank - 1; d >= 0; --d) {
        layout.stride[d] = span;
        // Fits: only shapes whose footprint passed the size check are laid out.
        span *= d == shape.rank - 1 ? static_cast<ptrdiff_t>(lastExtent(shape, side, inPlace)) : shape.n[d];
    }
    layout.distance = span;
    return layout;
}

// Bytes of one buffer over all batches. A product past 64 bits gives UINT64_MAX, which every
// size check refuses.
uint64_t footprint(const Shape& shape, Side side, bool inPlace, size_t realBytes) {
    uint64_t bytes = realBytes * (side == Side::real ? 1 : 2);
    bool overflowed = __builtin_mul_overflow(bytes, static_cast<uint64_t>(shape.batch), &bytes) ||
                      __builtin_mul_overflow(bytes, lastExtent(shape, side, inPlace), &bytes);
    for (int d = 0; !overflowed && d + 1 < shape.rank; ++d)
        overflowed = __builtin_mul_overflow(bytes, static_cast<uint64_t>(shape.n[d]), &bytes);
    return overflowed ? UINT64_MAX : bytes;
}

class PlanBase {
public:
    explicit PlanBase(cufftType kind) : kind_(kind) {}
    virtual ~PlanBase() = default;
    cufftType kind() const { return kind_; }

private:
    cufftType kind_;
};

template <typename Real>
class FftPlan final : public PlanBase {
    using F = Fftw<Real>;
    using Complex = typename F::Complex;
    using FftwPlan = typename F::Plan;

public:
    FftPlan(cufftType kind, Family family, const Shape& shape)
        : PlanBase(kind), family_(family), shape_(shape) {
        for (auto& variant : variants_) variant.store(nullptr, std::memory_order_relaxed);
    }

    FftPlan(const FftPlan&) = delete;
    FftPlan& operator=(const FftPlan&) = delete;

    ~FftPlan() override {
        std::lock_guard guard(planner().lock);
        for (auto& variant : variants_) {
            if (FftwPlan plan = variant.load(std::memory_order_relaxed)) F::destroy(plan);
        }
    }

    // Bytes of the plan's largest buffer.
    static uint64_t largestBuffer(Family family, const Shape& shape) {
        uint64_t largest = 0;
        for (bool inPlace : {false, true}) {
            largest = std::max({largest, footprint(shape, inputSide(family), inPlace, sizeof(Real)),
                                footprint(shape, outputSide(family), inPlace, sizeof(Real))});
        }
        return largest;
    }

    // Makes the plans for aligned buffers, in place and out of place, in every direction.
    cufftResult prepare() {
        inBytes_ = bytes(inputSide(family_), false);
        outBytes_ = bytes(outputSide(family_), false);
        inPlaceBytes_ = std::max(bytes(inputSide(family_), true), bytes(outputSide(family_), true));
        long long points = shape_.batch;
        for (int d = 0; d < shape_.rank; ++d) points *= shape_.n[d];
        threads_ = vexor::cufftemu::planThreads(points);
        runBytes_ = vexor::cufftemu::executionNeed(problem(0, 2 * sizeof(Real)));

        PlanningLock guard;
        if (!planner().threadsReady) return CUFFT_SETUP_FAILED;
        if (!vexor::cufftemu::canHold(plannerNeed(2 * directions()))) return CUFFT_ALLOC_FAILED;
        Scratch scratch(scratchBytes());
        if (!scratch.ready()) return CUFFT_ALLOC_FAILED;
        planner().willPlan(shapeKey());
        // FFTW's signs are the interface's directions.
        static constexpr int kDirections[] = {CUFFT_FORWARD, CUFFT_INVERSE};
        for (int i = 0; i < directions(); ++i) {
            for (bool inPlace : {false, true}) {
                FftwPlan plan = make(scratch, kDirections[i], inPlace, true);
                if (plan == nullptr) return CUFFT_INTERNAL_ERROR;
                slot(kDirections[i], inPlace, true).store(plan, std::memory_order_relaxed);
            }
        }
        return CUFFT_SUCCESS;
    }

    // In place when in == out. Both ranges are checked against the device heap first and stay
    // pinned until the transform is over, so a concurrent free waits for it.
    cufftResult run(void* in, void* out, int direction) {
        bool inPlace = in == out;
        size_t inBytes = inPlace ? inPlaceBytes_ : inBytes_;
        size_t outBytes = inPlace ? inPlaceBytes_ : outBytes_;
        vexor::devheap::Pins pins;
        if (!pins.device(in, inBytes) || !pins.device(out, outBytes)) return CUFFT_EXEC_FAILED;
        if (!inPlace && vexor::overlaps(in, inBytes, out, outBytes)) return CUFFT_INVALID_VALUE;
        bool aligned =
            F::alignmentOf(static_cast<Real*>(in)) == 0 && F::alignmentOf(static_cast<Real*>(out)) == 0;
        FftwPlan plan = variant(direction, inPlace, aligned);
        if (plan == nullptr) return CUFFT_EXEC_FAILED;
        vexor::cufftemu::ExecutionAdmission admitted(runBytes_);
        switch (family_) {
            case Family::complexToComplex:
                F::executeDft(plan, static_cast<Complex*>(in), static_cast<Complex*>(out));
                break;
            case Family::realToComplex:
                F::executeR2c(plan, static_cast<Real*>(in), static_cast<Complex*>(out));
                break;
            case Family::complexToReal:
                F::executeC2r(plan, static_cast<Complex*>(in), static_cast<Real*>(out));
                break;
        }
        return CUFFT_SUCCESS;
    }

private:
    // Planning arrays, never touched by FFTW_ESTIMATE planning, so only address space is used.
    class Scratch {
    public:
        explicit Scratch(size_t bytes) : in_(F::allocate(bytes)), out_(F::allocate(bytes)) {}
        ~Scratch() {
            F::release(in_);
            F::release(out_);
        }
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
        bool ready() const { return in_ != nullptr && out_ != nullptr; }
        void* in() const { return in_; }
        void* out() const { return out_; }

    private:
        void* in_;
        void* out_;
    };

    size_t bytes(Side side, bool inPlace) const {
        return static_cast<size_t>(footprint(shape_, side, inPlace, sizeof(Real)));
    }

    size_t scratchBytes() const { return std::max({inBytes_, outBytes_, inPlaceBytes_}); }

    // Real transforms have one direction. Plan time makes one plan in place and one out of
    // place in each.
    int directions() const { return family_ == Family::complexToComplex ? 2 : 1; }

    // The transform as the memory model sees it, with values of `valueBytes`.
    vexor::cufftemu::PlanProblem problem(int plans, size_t valueBytes) const {
        return {shape_.rank, shape_.n, shape_.batch, valueBytes, plans, threads_,
                2 * static_cast<uint64_t>(scratchBytes())};
    }

    // What FFTW's planner takes to make `plans` plans of this transform on the scratch arrays.
    vexor::cufftemu::MemoryNeed plannerNeed(int plans) const {
        bool complex = family_ == Family::complexToComplex;
        return vexor::cufftemu::plannerNeed(problem(plans, (complex ? 2 : 1) * sizeof(Real)));
    }

    ShapeKey shapeKey() const {
        return {static_cast<ptrdiff_t>(sizeof(Real)), static_cast<ptrdiff_t>(family_), shape_.rank,
                shape_.n[0], shape_.n[1], shape_.n[2], shape_.batch};
    }

    std::atomic<FftwPlan>& slot(int direction, bool inPlace, bool aligned) {
        int index = (direction == CUFFT_INVERSE ? 4 : 0) + (inPlace ? 2 : 0) + (aligned ? 1 : 0);
        return variants_[index];
    }

    // Plans for buffers off FFTW's alignment are rare and made on first need.
    FftwPlan variant(int direction, bool inPlace, bool aligned) {
        std::atomic<FftwPlan>& variant = slot(direction, inPlace, aligned);
        FftwPlan plan = variant.load(std::memory_order_acquire);
        if (plan != nullptr) return plan;
        PlanningLock guard;
        plan = variant.load(std::memory_order_relaxed);
        if (plan != nullptr) return plan;
        if (!vexor::cufftemu::canHold(plannerNeed(1))) return nullptr;
        Scratch scratch(scratchBytes());
        if (!scratch.ready()) return nullptr;
        planner().willPlan(shapeKey());
        plan = make(scratch, direction, inPlace, aligned);
        variant.store(plan, std::memory_order_release);
        return plan;
    }

    // Caller holds the planner lock.
    FftwPlan make(const Scratch& scratch, int direction, bool inPlace, bool aligned) const {
        Layout in = layoutOf(shape_, inputSide(family_), inPlace);
        Layout out = layoutOf(shape_, outputSide(family_), inPlace);
        typename F::Dim dims[3];
        for (int d = 0; d < shape_.rank; ++d) dims[d] = {shape_.n[d], in.stride[d], out.stride[d]};
        typename F::Dim batches = {shape_.batch, in.distance, out.distance};
        void* inData = scratch.in();
        void* outData = inPlace ? scratch.in() : scratch.out();
        unsigned flags =
            vexor::cufftemu::planFlags(family_ == Family::complexToReal, shape_.rank, inPlace, aligned);
        F::withThreads(threads_);
        switch (family_) {
            case Family::complexToComplex:
                return F::planDft(shape_.rank, dims, 1, &batches, static_cast<Complex*>(inData),
                                  static_cast<Complex*>(outData), direction, flags);
            case Family::realToComplex:
                return F::planR2c(shape_.rank, dims, 1, &batches, static_cast<Real*>(inData),
                                  static_cast<Complex*>(outData), flags);
            case Family::complexToReal:
                return F::planC2r(shape_.rank, dims, 1, &batches, static_cast<Complex*>(inData),
                                  static_cast<Real*>(outData), flags);
        }
        return nullptr;
    }

    Family family_;
    Shape shape_;
    int threads_ = 1;
    uint64_t runBytes_ = 0;  // FFTW's buffers while one transform runs
    size_t inBytes_ = 0;
    size_t outBytes_ = 0;
    size_t inPlaceBytes_ = 0;
    std::atomic<FftwPlan> variants_[8];  // by direction, placement and alignment
};

// Live plans by id. Ids count up from 1 and wrap past INT_MAX, so a destroyed id comes back
// only after two billion plans. A transform holds its plan alive while FFTW runs it, however
// another thread destroys the id meanwhile.
class PlanTable {
public:
    cufftHandle add(std::shared_ptr<PlanBase> plan) {
        std::unique_lock guard(lock_);
        while (plans_.count(next_) != 0) advance();
        cufftHandle id = next_;
        advance();
        plans_.emplace(id, std::move(plan));
        return id;
    }

    std::shared_ptr<PlanBase> find(cufftHandle id) const {
        std::shared_lock guard(lock_);
        auto it = plans_.find(id);
        return it == plans_.end() ? nullptr : it->second;
    }

    std::shared_ptr<PlanBase> take(cufftHandle id) {
        std::unique_lock guard(lock_);
        auto it = plans_.find(id);
        if (it == plans_.end()) return nullptr;
        std::shared_ptr<PlanBase> plan = std::move(it->second);
        plans_.erase(it);
        return plan;
    }

private:
    void advance() { next_ = next_ == INT_MAX ? 1 : next_ + 1; }

    mutable std::shared_mutex lock_;
    std::unordered_map<cufftHandle, std::shared_ptr<PlanBase>> plans_;
    cufftHandle next_ = 1;
};

PlanTable& table() {
    static PlanTable* instance = new PlanTable;  // never destroyed: callers may run during exit
    return *instance;
}

template <typename Body>
cufftResult guarded(Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return CUFFT_ALLOC_FAILED;
    } catch (...) {
        return CUFFT_INTERNAL_ERROR;
    }
}

// A plan whose buffers could not be held in the machine's memory could never run.
uint64_t physicalMemory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageBytes = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageBytes <= 0) return PTRDIFF_MAX;
    uint64_t bytes = 0;
    bool overflowed =
        __builtin_mul_overflow(static_cast<uint64_t>(pages), static_cast<uint64_t>(pageBytes), &bytes);
    return overflowed ? UINT64_MAX : bytes;
}

// FFTW counts the reals of a buffer (a complex value is two) in int in places, so every
// buffer's count of reals, padding and all batches included, must fit in one.
template <typename Real>
cufftResult createPlan(cufftHandle* handle, cufftType kind, Family family, const Shape& shape) {
    uint64_t largest = FftPlan<Real>::largestBuffer(family, shape);
    if (largest > PTRDIFF_MAX || largest / sizeof(Real) > INT_MAX) return CUFFT_INVALID_SIZE;
    if (largest > physicalMemory()) return CUFFT_ALLOC_FAILED;
    auto plan = std::make_shared<FftPlan<Real>>(kind, family, shape);
    cufftResult result = plan->prepare();
    if (result != CUFFT_SUCCESS) return result;
    *handle = table().add(std::move(plan));
    return CUFFT_SUCCESS;
}

cufftResult createPlan(cufftHandle* handle, const Shape& shape, cufftType kind) {
    if (handle == nullptr) return CUFFT_INVALID_VALUE;
    if (shape.batch < 1) return CUFFT_INVALID_SIZE;
    for (int d = 0; d < shape.rank; ++d) {
        if (shape.n[d] < 1) return CUFFT_INVALID_SIZE;
    }
    return guarded([&] {
        switch (kind) {
            case CUFFT_C2C:
                return createPlan<float>(handle, kind, Family::complexToComplex, shape);
            case CUFFT_R2C:
                return createPlan<float>(handle, kind, Family::realToComplex, shape);
            case CUFFT_C2R:
                return createPlan<float>(handle, kind, Family::complexToReal, shape);
            case CUFFT_Z2Z:
                return createPlan<double>(handle, kind, Family::complexToComplex, shape);
            case CUFFT_D2Z:
                return createPlan<double>(handle, kind, Family::realToComplex, shape);
            case CUFFT_Z2D:
                return createPlan<double>(handle, kind, Family::complexToReal, shape);
            default:
                return CUFFT_INVALID_TYPE;
        }
    });
}

// The kind names the precision, so a plan of the expected kind is an FftPlan<Real>. Real
// transforms pass CUFFT_FORWARD, which the direction check lets through.
template <typename Real>
cufftResult execute(cufftHandle id, cufftType kind, void* in, void* out, int direction) {
    return guarded([&] {
        std::shared_ptr<PlanBase> plan = table().find(id);
        if (plan == nullptr) return CUFFT_INVALID_PLAN;
        if (plan->kind() != kind) return CUFFT_INVALID_TYPE;
        if (direction != CUFFT_FORWARD && direction != CUFFT_INVERSE) return CUFFT_INVALID_VALUE;
        if (in == nullptr || out == nullptr) return CUFFT_INVALID_VALUE;
        return static_cast<FftPlan<Real>&>(*plan).run(in, out, direction);
    });
}

}  // namespace

CUFFTEMU_API cufftResult cufftPlan1d(cufftHandle* plan, int nx, cufftType type, int batch) {
    return createPlan(plan, Shape{1, {nx, 0, 0}, batch}, type);
}

CUFFTEMU_API cufftResult cufftPlan2d(cufftHandle* plan, int nx, int ny, cufftType type) {
    return createPlan(plan, Shape{2, {nx, ny, 0}, 1}, type);
}

CUFFTEMU_API cufftResult cufftPlan3d(cufftHandle* plan, int nx, int ny, int nz, cufftType type) {
    return createPlan(plan, Shape{3, {nx, ny, nz}, 1}, type);
}

CUFFTEMU_API cufftResult cufftDestroy(cufftHandle plan) {
    return guarded([&] {
        // The plan's FFTW plans go when the last running transform lets go of it.
        return table().take(plan) == nullptr ? CUFFT_INVALID_PLAN : CUFFT_SUCCESS;
    });
}

CUFFTEMU_API cufftResult cufftExecC2C(cufftHandle plan, cufftComplex* idata, cufftComplex* odata,
                                      int direction) {
    return execute<float>(plan, CUFFT_C2C, idata, odata, direction);
}

CUFFTEMU_API cufftResult cufftExecR2C(cufftHandle plan, cufftReal* idata, cufftComplex* odata) {
    return execute<float>(plan, CUFFT_R2C, idata, odata, CUFFT_FORWARD);
}

CUFFTEMU_API cufftResult cufftExecC2R(cufftHandle plan, cufftComplex* idata, cufftReal* odata) {
    return execute<float>(plan, CUFFT_C2R, idata, odata, CUFFT_FORWARD);
}

CUFFTEMU_API cufftResult cufftExecZ2Z(cufftHandle plan, cufftDoubleComplex* idata, cufftDoubleComplex* odata,
                                      int direction) {
    return execute<double>(plan, CUFFT_Z2Z, idata, odata, direction);
}

CUFFTEMU_API cufftResult cufftExecD2Z(cufftHandle plan, cufftDoubleReal* idata, cufftDoubleComplex* odata) {
    return execute<double>(plan, CUFFT_D2Z, idata, odata, CUFFT_FORWARD);
}

CUFFTEMU_API cufftResult cufftExecZ2D(cufftHandle plan, cufftDoubleComplex* idata, cufftDoubleReal* odata) {
    return execute<double>(plan, CUFFT_Z2D, idata, odata, CUFFT_FORWARD);
}
