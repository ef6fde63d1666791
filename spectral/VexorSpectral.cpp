// The FFT binding: load-time set-up, the transform-kind check, the log level, and the plan,
// transform and destroy entry points. Each plan and transform entry point is one row of its
// pattern; the same source serves the stand-in and the device library.
#include "VexorSpectral.hpp"

#include <cufft.h>

#include <iterator>

#include "Identifiers.hpp"
#include "JniCore.hpp"
#include "Logger.hpp"
#include "vexor_vexorspectral_VexorSpectral.h"

jfieldID cufftHandle_plan = nullptr;

namespace {

const MemberLookup handleMembers[] = {
    {"plan", "I", &cufftHandle_plan, nullptr},
};
const ClassLookup lookups[] = {
    {"vexor/vexorspectral/cufftHandle", handleMembers, std::size(handleMembers)},
    {"vexor/Pointer", pointerAddressMembers, std::size(pointerAddressMembers)},
};

// A null handle holds no plan id to hand on: the call raises a NullPointerException, calls
// nothing and is answered as CUFFT answers an unknown plan. The caller returns at once.
bool refusesNullHandle(JNIEnv* env, jobject handle, const char* function) {
    return isNullParameter(env, handle, "handle", function);
}

struct PlanRow {
    const char* function;  // the CUFFT function, as named in the null-handle message
    const char* trace;     // formatted with the sizes, then the kind, as Java passed them
};

constexpr PlanRow plan1d{"cufftPlan1d", "Creating 1D plan for %d elements of type %d\n"};
constexpr PlanRow plan2d{"cufftPlan2d", "Creating 2D plan for (%d, %d) elements of type %d\n"};
constexpr PlanRow plan3d{"cufftPlan3d", "Creating 3D plan for (%d, %d, %d) elements of type %d\n"};

// The plan pattern. The handle's `plan` is the plan variable's starting value and receives
// whatever CUFFT left in it, on failure too; `create` calls CUFFT with the variable's
// address and the checked kind.
template <typename Create, typename... Sizes>
jint createPlan(JNIEnv* env, jobject handle, const PlanRow& row, jint type, Create create, Sizes... sizes) {
    Logger::log(LEVEL_LIFECYCLE, row.trace, sizes..., type);
    if (refusesNullHandle(env, handle, row.function)) return CUFFT_INVALID_PLAN;
    cufftHandle plan = env->GetIntField(handle, cufftHandle_plan);
    cufftType kind = static_cast<cufftType>(getCufftType(type));
    cufftResult result = create(&plan, kind);
    env->SetIntField(handle, cufftHandle_plan, plan);
    return result;
}

// The transform pattern: the trace line names the CUFFT function; the plan id is read anew
// from the handle, the two addresses from the Pointers (null for a null Pointer), and the
// direction, where the function takes one, passes unchanged.
template <typename In, typename Out, typename... Direction>
jint transform(JNIEnv* env, jobject handle, const char* function,
               cufftResult (*execute)(cufftHandle, In*, Out*, Direction...), jobject idata, jobject odata,
               Direction... direction) {
    Logger::log(LEVEL_LIFECYCLE, "Executing %s\n", function);
    if (refusesNullHandle(env, handle, function)) return CUFFT_INVALID_PLAN;
    cufftHandle plan = env->GetIntField(handle, cufftHandle_plan);
    auto* in = static_cast<In*>(getNativePointer(env, idata));
    auto* out = static_cast<Out*>(getNativePointer(env, odata));
    return execute(plan, in, out, direction...);
}

}  // namespace

int getCufftType(int type) {
    switch (type) {
        case CUFFT_C2C:
        case CUFFT_R2C:
        case CUFFT_C2R:
        case CUFFT_Z2Z:
        case CUFFT_D2Z:
        case CUFFT_Z2D:
            return type;
        default:
            Logger::log(LEVEL_ERRORS, "Invalid cufftType specified: %d\n", type);
            return CUFFT_C2C;
    }
}

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return onLoad(vm, "VexorSpectral", lookups, std::size(lookups));
}

JNIEXPORT void JNICALL Java_vexor_vexorspectral_VexorSpectral_setLogLevel(JNIEnv*, jclass, jint level) {
    Logger::setLogLevel(static_cast<LogLevel>(level));
}

JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftPlan1dNative(JNIEnv* env, jclass,
                                                                                jobject handle, jint nx,
                                                                                jint type, jint batch) {
    return createPlan(
        env, handle, plan1d, type,
        [=](cufftHandle* plan, cufftType kind) { return cufftPlan1d(plan, nx, kind, batch); }, nx);
}

JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftPlan2dNative(JNIEnv* env, jclass,
                                                                                jobject handle, jint nx,
                                                                                jint ny, jint type) {
    return createPlan(
        env, handle, plan2d, type,
        [=](cufftHandle* plan, cufftType kind) { return cufftPlan2d(plan, nx, ny, kind); }, nx, ny);
}

JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftPlan3dNative(JNIEnv* env, jclass,
                                                                                jobject handle, jint nx,
                                                                                jint ny, jint nz, jint type) {
    return createPlan(
        env, handle, plan3d, type,
        [=](cufftHandle* plan, cufftType kind) { return cufftPlan3d(plan, nx, ny, nz, kind); }, nx, ny, nz);
}

// Leaves `plan` as it is: it still holds the destroyed plan's id.
JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftDestroyNative(JNIEnv* env, jclass,
                                                                                 jobject handle) {
    Logger::log(LEVEL_LIFECYCLE, "Destroying plan\n");
    if (refusesNullHandle(env, handle, "cufftDestroy")) return CUFFT_INVALID_PLAN;
    return cufftDestroy(env->GetIntField(handle, cufftHandle_plan));
}

JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftExecC2CNative(JNIEnv* env, jclass,
                                                                                 jobject handle,
                                                                                 jobject idata, jobject odata,
                                                                                 jint direction) {
    return transform(env, handle, "cufftExecC2C", cufftExecC2C, idata, odata, direction);
}

JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftExecR2CNative(JNIEnv* env, jclass,
                                                                                 jobject handle,
                                                                                 jobject idata,
                                                                                 jobject odata) {
    return transform(env, handle, "cufftExecR2C", cufftExecR2C, idata, odata);
}

JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftExecC2RNative(JNIEnv* env, jclass,
                                                                                 jobject handle,
                                                                                 jobject idata,
                                                                                 jobject odata) {
    return transform(env, handle, "cufftExecC2R", cufftExecC2R, idata, odata);
}

JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftExecZ2ZNative(JNIEnv* env, jclass,
                                                                                 jobject handle,
                                                                                 jobject idata, jobject odata,
                                                                                 jint direction) {
    return transform(env, handle, "cufftExecZ2Z", cufftExecZ2Z, idata, odata, direction);
}

JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftExecD2ZNative(JNIEnv* env, jclass,
                                                                                 jobject handle,
                                                                                 jobject idata,
                                                                                 jobject odata) {
    return transform(env, handle, "cufftExecD2Z", cufftExecD2Z, idata, odata);
}

JNIEXPORT jint JNICALL Java_vexor_vexorspectral_VexorSpectral_cufftExecZ2DNative(JNIEnv* env, jclass,
                                                                                 jobject handle,
                                                                                 jobject idata,
                                                                                 jobject odata) {
    return transform(env, handle, "cufftExecZ2D", cufftExecZ2D, idata, odata);
}
