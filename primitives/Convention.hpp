// The course every CUDPP entry point follows, written once. An entry point is a Row: the
// CUDPP function's name, the trace format and the Java parameter names, with the parameter
// kinds as its type. In order: the checked parameters tested for null (the first null one
// raises), the trace line before any Java field is read, the inputs resolved in parameter
// order, host arrays checked and lent, one CUDPP call, the host memory given back, a new
// handle written into nativeID, and CUDPP's result returned.
#ifndef VEXOR_PRIMITIVES_CONVENTION_HPP
#define VEXOR_PRIMITIVES_CONVENTION_HPP

#include <cudpp.h>
#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "JniCore.hpp"
#include "HostMemory.hpp"
#include "Logger.hpp"
#include "VexorPrimitives.hpp"

namespace vexor::primitives {

// Java longs as CUDPP's sizes and handles: the low 32 bits on a 32-bit target.
inline size_t toSize(jlong value) { return static_cast<size_t>(static_cast<uint64_t>(value)); }
inline CUDPPHandle toHandle(jlong value) { return static_cast<CUDPPHandle>(static_cast<uint64_t>(value)); }

// A handle widened into nativeID with zero extension: a top bit set stays a positive long.
inline jlong handleToLong(CUDPPHandle handle) { return static_cast<jlong>(static_cast<uint64_t>(handle)); }

constexpr std::size_t kMaxSizes = 3;
constexpr std::size_t kMaxHostArrays = 3;
static_assert(kMaxHostArrays <= HostMemory::kMaxParameters);

// Bytes that CUDPP reads from each host array of a call, from its configuration and sizes.
using HostExtents = void (*)(const CUDPPConfiguration& config, const size_t* sizes, uint64_t* bytes);

template <typename... Kinds>
struct Row {
    const char* function;                 // the CUDPP function, named by the null messages
    const char* trace;                    // level-5 format; its %ld items take the sizes in order
    const char* names[sizeof...(Kinds)];  // the Java parameters, in order
    HostExtents hostExtents = nullptr;    // for a row with host arrays
};

// A resolved address; converts to the pointer type of whichever CUDPP parameter takes it.
struct Address {
    void* value;
    template <typename T>
    operator T*() const {
        return static_cast<T*>(value);
    }
};

// What one call gathers on its way, and what it must give back.
class Call {
public:
    Call(JNIEnv* env, const char* function, HostExtents extents)
        : env(env), extents_(extents), host_(env, function, 0) {}
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    JNIEnv* const env;
    CUDPPConfiguration config{};
    size_t sizes[kMaxSizes] = {};
    std::size_t sizeCount = 0;
    // A refusal that writes no handle leaves the no-plan handle in nativeID.
    CUDPPHandle created = CUDPP_INVALID_HANDLE;
    jobject createdInto = nullptr;

    void noteSize(jlong value) { sizes[sizeCount++] = toSize(value); }
    long traced(std::size_t i) const { return static_cast<long>(sizes[i]); }

    // Resolves a host array, which CUDPP reads the bytes of that the row's extents give
    // (from the configuration and the sizes, both known by the first host array). Returns
    // its index in the call's host memory.
    std::size_t resolveHost(jobject pointer, const char* name) {
        if (hostCount_ == 0 && extents_ != nullptr) extents_(config, sizes, hostBytes_);
        return host_.resolve(pointer, name, hostBytes_[hostCount_++], HostAccess::READ);
    }
    void* hostAddress(std::size_t index) const { return host_.address(index); }

    // Checks and lends every host array (their critical regions open here); false when one
    // cannot be used, and everything has been given back.
    bool lendHostArrays() { return hostCount_ == 0 || host_.lend(); }

    // The host memory goes back (mode 0 whatever CUDPP answered), then the new handle is
    // written, with a pending exception set aside.
    void finish() {
        host_.release();
        if (createdInto == nullptr) return;
        ExceptionAside aside(env);
        env->SetLongField(createdInto, CUDPPHandle_nativeID, handleToLong(created));
    }

private:
    HostExtents extents_;
    uint64_t hostBytes_[kMaxHostArrays] = {};
    std::size_t hostCount_ = 0;
    HostMemory host_;
};

// The parameter kinds. Each names its Java type, whether it is checked for null, and how
// it becomes a CUDPP argument.

// The handle of an existing plan: nativeID's low bits.
struct Plan {
    using Java = jobject;
    static constexpr bool checked = true;
    static CUDPPHandle resolve(Call& call, jobject handle, const char*) {
        return toHandle(call.env->GetLongField(handle, CUDPPHandle_nativeID));
    }
};

// The object that receives a new plan's handle, written after the call.
struct NewPlan {
    using Java = jobject;
    static constexpr bool checked = true;
    static CUDPPHandle* resolve(Call& call, jobject handle, const char*) {
        call.createdInto = handle;
        return &call.created;
    }
};

struct Config {
    using Java = jobject;
    static constexpr bool checked = true;
    static CUDPPConfiguration resolve(Call& call, jobject config, const char*) {
        call.config = getCUDPPConfiguration(call.env, config);
        return call.config;
    }
};

template <bool Checked>
struct DeviceMemory {
    using Java = jobject;
    static constexpr bool checked = Checked;
    static Address resolve(Call& call, jobject pointer, const char*) {
        return Address{getNativePointer(call.env, pointer)};
    }
};
using Device = DeviceMemory<true>;
using UncheckedDevice = DeviceMemory<false>;  // may be null: CUDPP receives the null address

// Host memory lent for the call; the address is taken once the array is lent.
struct Host {
    using Java = jobject;
    static constexpr bool checked = true;
    struct Lent {
        const Call* call;
        std::size_t index;
        template <typename T>
        operator T*() const {
            return static_cast<T*>(call->hostAddress(index));
        }
    };
    static Lent resolve(Call& call, jobject pointer, const char* name) {
        return Lent{&call, call.resolveHost(pointer, name)};
    }
};

struct Size {
    using Java = jlong;
    static constexpr bool checked = false;
    static size_t resolve(Call&, jlong value, const char*) { return toSize(value); }
};

struct Int {
    using Java = jint;
    static constexpr bool checked = false;
    static jint resolve(Call&, jint value, const char*) { return value; }
};

template <typename Kind>
bool raisesForNull(JNIEnv* env, typename Kind::Java arg, const char* name, const char* function) {
    if constexpr (Kind::checked) {
        return isNullParameter(env, arg, name, function);
    } else {
        return false;
    }
}

template <typename Kind>
void noteSize(Call& call, typename Kind::Java arg) {
    if constexpr (std::is_same_v<Kind, Size>) call.noteSize(arg);
}

template <auto Function, typename... Kinds, std::size_t... I>
jint runRow(JNIEnv* env, const Row<Kinds...>& row, std::index_sequence<I...>, typename Kinds::Java... args) {
    if ((raisesForNull<Kinds>(env, args, row.names[I], row.function) || ...)) return PRIMITIVES_BINDING_ERROR;
    Call call(env, row.function, row.hostExtents);
    (noteSize<Kinds>(call, args), ...);
    // printf ignores the arguments that a format does not take.
    Logger::log(LEVEL_LIFECYCLE, row.trace, call.traced(0), call.traced(1), call.traced(2));
    // Braced initialisation resolves the inputs left to right, in parameter order.
    std::tuple<decltype(Kinds::resolve(call, args, row.names[I]))...> inputs{
        Kinds::resolve(call, args, row.names[I])...};
    jint result = PRIMITIVES_BINDING_ERROR;
    if (call.lendHostArrays()) result = static_cast<jint>(std::apply(Function, inputs));
    call.finish();
    return result;
}

// One CUDPP entry point: the row's course with the Java arguments, calling Function once.
template <auto Function, typename... Kinds>
jint callCudpp(JNIEnv* env, const Row<Kinds...>& row, typename Kinds::Java... args) {
    static_assert((0 + ... + (std::is_same_v<Kinds, Size> ? 1 : 0)) <= kMaxSizes);
    static_assert((0 + ... + (std::is_same_v<Kinds, Host> ? 1 : 0)) <= kMaxHostArrays);
    return runRow<Function>(env, row, std::index_sequence_for<Kinds...>{}, args...);
}

}  // namespace vexor::primitives

#endif
