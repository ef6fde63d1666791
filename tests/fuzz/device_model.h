// What the fuzzers know of device memory: the allocations they made through cublasAlloc, the
// addresses they hand the stand-ins (inside, at the edge of, past and outside allocations, freed
// ones, null, host memory), and a before/after comparison of every allocation with the heap's
// 64 padding bytes on each side (zero from the heap) as canaries.
//
// A Probe is one call under test. It draws a device address for each operand from the operand's
// footprint, which the harness computes on its own from the call's sizes, and afterwards checks:
// a call that succeeded and had work to do lay wholly inside live allocations (and on its
// elements' alignment, where the stand-in needs it); a failed call changed no byte of device
// memory; a successful one changed only its outputs' footprints.
#ifndef VEXOR_TESTS_FUZZ_DEVICE_MODEL_H
#define VEXOR_TESTS_FUZZ_DEVICE_MODEL_H

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cublas.h"
#include "fuzz_input.h"
#include "vexor_devheap.h"

// The fuzzers ask for allocations no allocator gives, which must come back as null, not abort.
// (Each fuzzer is one translation unit that includes this header.)
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace vexorfuzz {

constexpr size_t kHeapPad = 64;               // padding of every heap allocation, each side
constexpr size_t kMaxBlocks = 12;             // live allocations at once
constexpr size_t kMaxBlockBytes = 64 * 1024;  // a 64 x 64 double-complex matrix

// Footprints, computed here independently of the stand-ins; SIZE_MAX fits nowhere.
inline size_t clampBytes(unsigned __int128 bytes) {
    return bytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(bytes);
}

inline size_t vectorFootprint(long long n, long long inc, size_t elem) {
    if (n <= 0) return 0;
    unsigned __int128 step = inc < 0 ? static_cast<unsigned __int128>(-static_cast<__int128>(inc)) : inc;
    return clampBytes((static_cast<unsigned __int128>(n - 1) * step + 1) * elem);
}

inline size_t matrixFootprint(long long rows, long long cols, long long ld, size_t elem) {
    if (rows <= 0 || cols <= 0) return 0;
    unsigned __int128 lead = static_cast<unsigned __int128>(std::max(ld, rows));
    return clampBytes((static_cast<unsigned __int128>(cols - 1) * lead + rows) * elem);
}

inline size_t packedFootprint(long long n, size_t elem) {
    if (n <= 0) return 0;
    return clampBytes(static_cast<unsigned __int128>(n) * (n + 1) / 2 * elem);
}

enum class Role {
    input,   // read; an input scaled by alpha need not be read when alpha is 0
    output,  // written
};

struct Range {
    const unsigned char* start;
    size_t bytes;
};

inline bool within(const void* p, size_t bytes, const unsigned char* start, size_t size) {
    auto a = reinterpret_cast<uintptr_t>(p), s = reinterpret_cast<uintptr_t>(start);
    return a >= s && a - s <= size && bytes <= size - (a - s);
}

class DeviceModel {
public:
    struct Block {
        unsigned char* base;
        size_t bytes;
    };

    const std::vector<Block>& blocks() const { return blocks_; }

    bool contains(const void* p, size_t bytes) const {
        if (bytes == SIZE_MAX) return false;
        return std::any_of(blocks_.begin(), blocks_.end(),
                           [&](const Block& b) { return within(p, bytes, b.base, b.bytes); });
    }

    // A new allocation of n elements of elemSize bytes through cublasAlloc, filled with a pattern
    // so that a write shows; null when refused (and then checked to be refused for a reason).
    unsigned char* allocate(int n, int elemSize, bool started) {
        void* p = reinterpret_cast<void*>(1);
        cublasStatus status = cublasAlloc(n, elemSize, &p);
        long long bytes = static_cast<long long>(n) * elemSize;
        bool fits = n > 0 && elemSize > 0 && bytes <= static_cast<long long>(kMaxBlockBytes);
        if (!started) {
            expect(status == CUBLAS_STATUS_NOT_INITIALIZED, "cublasAlloc",
                   "not NOT_INITIALIZED when stopped");
            return nullptr;
        }
        if (n <= 0 || elemSize <= 0) {
            expect(status == CUBLAS_STATUS_INVALID_VALUE && p == nullptr, "cublasAlloc",
                   "bad size not refused");
            return nullptr;
        }
        if (!fits) {  // only sizes no allocator gives are asked for
            expect(status == CUBLAS_STATUS_ALLOC_FAILED && p == nullptr, "cublasAlloc",
                   "impossible size given");
            return nullptr;
        }
        expect(status == CUBLAS_STATUS_SUCCESS && p != nullptr, "cublasAlloc", "a small allocation failed");
        expect(reinterpret_cast<uintptr_t>(p) % kHeapPad == 0, "cublasAlloc", "not 64-byte aligned");
        auto* base = static_cast<unsigned char*>(p);
        for (size_t i = 0; i < static_cast<size_t>(bytes); ++i)
            base[i] = static_cast<unsigned char>(i * 151 + 7);
        blocks_.push_back({base, static_cast<size_t>(bytes)});
        checkHeap("cublasAlloc");
        return base;
    }

    // Releases the allocation at `p` through cublasFree; the result must say whether `p` was the
    // start of a live allocation.
    void release(void* p, bool started) {
        cublasStatus status = cublasFree(p);
        auto it = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.base == p; });
        if (!started) {
            expect(status == CUBLAS_STATUS_NOT_INITIALIZED, "cublasFree", "not NOT_INITIALIZED when stopped");
        } else if (p == nullptr) {
            expect(status == CUBLAS_STATUS_SUCCESS, "cublasFree", "null not accepted");
        } else if (it == blocks_.end()) {
            expect(status == CUBLAS_STATUS_INVALID_VALUE, "cublasFree",
                   "released what is no allocation start");
        } else {
            expect(status == CUBLAS_STATUS_SUCCESS, "cublasFree", "live allocation not released");
            remember(it->base);
            blocks_.erase(it);
        }
        checkHeap("cublasFree");
    }

    // An allocation of a drawn size: small, refused (zero or negative), or beyond any allocator
    // (never a real multi-gigabyte one).
    void allocateDrawn(FuzzInput& in, bool started) {
        if (blocks_.size() >= kMaxBlocks) return;
        int n = in.count();
        static constexpr int kSizes[] = {1, 4, 8, 16, 2, 3, 0, -8};
        int elemSize = in.pick(kSizes);
        long long bytes = static_cast<long long>(n) * elemSize;
        if (n > 0 && elemSize > 0 && bytes > static_cast<long long>(kMaxBlockBytes)) n = elemSize = INT_MAX;
        allocate(n, elemSize, started);
    }

    // A release of a live allocation, or of an address that is none (interior, freed, host, null).
    void releaseDrawn(FuzzInput& in, bool started) {
        void* p = nullptr;
        uint8_t how = in.byte() % 8;
        if (how < 4 && !blocks_.empty()) {
            p = blocks_[in.below(blocks_.size())].base;
        } else if (how < 6) {
            p = pointer(in, 0, 1, started);
        }
        release(p, started);
    }

    // Writes a few drawn bytes (or zeros) into an allocation, so that the data a call meets
    // varies too: zero flags, NaN or infinite values, equal keys.
    void scribble(FuzzInput& in) {
        if (blocks_.empty()) return;
        const Block& b = blocks_[in.below(blocks_.size())];
        size_t at = in.below(b.bytes), length = std::min<size_t>(1 + in.byte() % 32, b.bytes - at);
        bool zeros = in.oneIn(2);
        for (size_t i = 0; i < length; ++i) b.base[at + i] = zeros ? 0 : in.byte();
    }

    // Frees everything; the heap must then hold nothing.
    void releaseAll() {
        while (!blocks_.empty()) release(blocks_.back().base, true);
        freed_.clear();
        expect(vexorDevLiveBytes() == 0 && vexorDevLiveCount() == 0, "the fuzz input",
               "device memory leaked");
    }

    // A device address for an operand of `bytes` bytes whose elements need `align`-byte alignment.
    void* pointer(FuzzInput& in, size_t bytes, size_t align, bool started) {
        switch (in.below(16)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                return fitting(in, bytes, align, started);
            case 6:
                return fresh(bytes, align, started, 0);
            case 7:  // one element past the end
                return fresh(bytes, align, started, align);
            case 8: {  // at the very end of an allocation
                if (blocks_.empty()) return nullptr;
                const Block& b = blocks_[in.below(blocks_.size())];
                return b.base + b.bytes / align * align;
            }
            case 9: {  // one element before the start, in the padding
                if (blocks_.empty()) return nullptr;
                return blocks_[in.below(blocks_.size())].base - align;
            }
            case 10:  // a released allocation
                return freed_.empty() ? nullptr : freed_[in.below(freed_.size())];
            case 11: {  // off the element alignment: a Java Pointer may carry any byte offset
                auto* p = static_cast<unsigned char*>(fitting(in, bytes + align, align, started));
                return p == nullptr || align == 1 ? p : p + 1;
            }
            case 12:
                return nullptr;
            case 13:
                return host_ + in.below(64) * 8;  // host memory, which no stand-in may accept
            case 14: {                            // anywhere in or just past an allocation
                if (blocks_.empty()) return nullptr;
                const Block& b = blocks_[in.below(blocks_.size())];
                return b.base + in.below(b.bytes + kHeapPad) / align * align;
            }
            default:
                return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000) + in.below(256) * align);
        }
    }

    // Every allocation with its padding, as it is now.
    std::vector<std::vector<unsigned char>> snapshot() const {
        std::vector<std::vector<unsigned char>> copy;
        for (const Block& b : blocks_) copy.emplace_back(b.base - kHeapPad, b.base + b.bytes + kHeapPad);
        return copy;
    }

    // Bytes that changed since `before` must lie in one of the `writable` ranges.
    void expectUnchanged(const std::vector<std::vector<unsigned char>>& before,
                         const std::vector<Range>& writable, const char* call) const {
        for (size_t i = 0; i < blocks_.size(); ++i) {
            const unsigned char* start = blocks_[i].base - kHeapPad;
            const std::vector<unsigned char>& old = before[i];
            for (size_t j = 0; j < old.size(); ++j) {
                if (start[j] == old[j]) continue;
                bool allowed = std::any_of(writable.begin(), writable.end(), [&](const Range& r) {
                    return within(start + j, 1, r.start, r.bytes);
                });
                if (!allowed) {
                    fault(call, j < kHeapPad || j >= kHeapPad + blocks_[i].bytes
                                    ? "wrote into an allocation's padding"
                                    : "wrote device memory outside the ranges it may write");
                }
            }
        }
    }

private:
    void checkHeap(const char* call) const {
        size_t total = 0;
        for (const Block& b : blocks_) total += b.bytes;
        expect(vexorDevLiveCount() == blocks_.size() && vexorDevLiveBytes() == total, call,
               "heap's live count or bytes disagree with the allocations made");
    }

    void remember(unsigned char* p) {
        if (freed_.size() == 8) freed_.erase(freed_.begin());
        freed_.push_back(p);
    }

    // An address from which `bytes` fit in a live allocation, at an aligned offset; a new
    // allocation of exactly that size when none has room.
    void* fitting(FuzzInput& in, size_t bytes, size_t align, bool started) {
        std::vector<const Block*> roomy;
        for (const Block& b : blocks_) {
            if (b.bytes >= bytes) roomy.push_back(&b);
        }
        if (roomy.empty()) return fresh(bytes, align, started, 0);
        const Block& b = *roomy[in.below(roomy.size())];
        size_t slots = (b.bytes - bytes) / align + 1;
        return b.base + in.below(slots) * align;
    }

    // A new allocation of `bytes`, addressed so that the operand ends `past` bytes after it.
    void* fresh(size_t bytes, size_t align, bool started, size_t past) {
        if (bytes == 0 || bytes > kMaxBlockBytes || blocks_.size() >= kMaxBlocks || bytes < past) {
            return blocks_.empty() ? nullptr : blocks_.front().base;
        }
        unsigned char* base = allocate(static_cast<int>(bytes / align), static_cast<int>(align), started);
        return base == nullptr ? nullptr : base + past;
    }

    std::vector<Block> blocks_;
    std::vector<unsigned char*> freed_;
    alignas(64) unsigned char host_[1024] = {};
};

// One call under test: its operands, the memory before it, and the checks after it.
class Probe {
public:
    // `alignedOnly`: the stand-in must refuse elements off their alignment (the BLAS one, whose
    // kernels fault on them; FFTW runs them on its unaligned plans).
    Probe(DeviceModel& heap, FuzzInput& in, const char* name, bool started, bool alignedOnly = true)
        : heap_(heap), in_(in), name_(name), started_(started), alignedOnly_(alignedOnly) {}

    const char* name() const { return name_; }

    void* device(size_t bytes, size_t align, Role role) {
        void* p = heap_.pointer(in_, bytes, align, started_);
        operands_.push_back({p, bytes, align, role});
        return p;
    }
    // The same address again for a further operand (an in-place transform).
    void again(void* p, size_t bytes, size_t align, Role role) {
        operands_.push_back({p, bytes, align, role});
    }

    template <class T>
    T* vector(long long n, long long inc, Role role) {
        return static_cast<T*>(device(vectorFootprint(n, inc, sizeof(T)), alignof(T), role));
    }
    template <class T>
    T* matrix(long long rows, long long cols, long long ld, Role role) {
        return static_cast<T*>(device(matrixFootprint(rows, cols, ld, sizeof(T)), alignof(T), role));
    }
    template <class T>
    T* packed(long long n, Role role) {
        return static_cast<T*>(device(packedFootprint(n, sizeof(T)), alignof(T), role));
    }

    // Runs the call with the memory recorded before it.
    template <class Call>
    void call(Call&& run) {
        before_ = heap_.snapshot();
        run();
    }

    // `works`: the call has something to do by its documented semantics; `inputsRead`: its
    // alpha-scaled inputs take part (alpha is not 0).
    void verify(bool succeeded, bool works, bool inputsRead = true) const {
        std::vector<Range> writable;
        for (const Operand& op : operands_) {
            bool needed = op.role == Role::output || inputsRead;
            if (succeeded && works && needed && op.bytes != 0) {
                expect(heap_.contains(op.ptr, op.bytes), name_,
                       "succeeded on a range outside every live allocation");
                expect(!alignedOnly_ || reinterpret_cast<uintptr_t>(op.ptr) % op.align == 0, name_,
                       "succeeded on misaligned elements");
            }
            if (succeeded && works && op.role == Role::output) {
                writable.push_back({static_cast<const unsigned char*>(op.ptr), op.bytes});
            }
        }
        heap_.expectUnchanged(before_, writable, name_);
    }

private:
    struct Operand {
        void* ptr;
        size_t bytes;
        size_t align;
        Role role;
    };

    DeviceModel& heap_;
    FuzzInput& in_;
    const char* name_;
    bool started_;
    bool alignedOnly_;
    std::vector<Operand> operands_;
    std::vector<std::vector<unsigned char>> before_;
};

}  // namespace vexorfuzz

#endif
