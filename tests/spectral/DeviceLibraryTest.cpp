// The device library, loaded by the Java class as a user's program loads it. Without a GPU,
// cuFFT refuses the plan with its own status: the binding hands that status back, writes the
// plan variable back into the handle, and the JVM carries on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Jvm.hpp"

namespace {

using vexortest::StdoutCapture;

bool mapped(const char* library) {
    std::ifstream maps("/proc/self/maps");
    std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find(library) != std::string::npos;
}

// Counts the writes of int fields made by the natives that Java calls on this thread.
struct IntFieldWrites {
    static int count;
    vexortest::FakeEnv fake;
    explicit IntFieldWrites(JNIEnv* env) : fake(env) {
        count = 0;
        fake.table.SetIntField = [](JNIEnv* e, jobject o, jfieldID f, jint v) {
            ++count;
            vexortest::FakeEnv::real->SetIntField(e, o, f, v);
        };
    }
};
int IntFieldWrites::count = 0;

TEST(DeviceLibrary, PlanWithoutAGpuReturnsCufftsStatusAndWritesThePlanBack) {
    JNIEnv* env = vexortest::env();
    jclass system = env->FindClass("java/lang/System");
    jmethodID setProperty = env->GetStaticMethodID(
        system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    env->CallStaticObjectMethod(system, setProperty, env->NewStringUTF("vexor.spectral.library"),
                                env->NewStringUTF(VEXOR_SPECTRAL_DEVICE_LIBRARY));

    jclass spectral = env->FindClass("vexor/vexorspectral/VexorSpectral");
    ASSERT_NE(spectral, nullptr);
    jmethodID setLogLevel = env->GetStaticMethodID(spectral, "setLogLevel", "(I)V");
    jmethodID plan1d =
        env->GetStaticMethodID(spectral, "cufftPlan1d", "(Lvexor/vexorspectral/cufftHandle;III)I");
    jmethodID execC2C = env->GetStaticMethodID(
        spectral, "cufftExecC2C", "(Lvexor/vexorspectral/cufftHandle;Lvexor/Pointer;Lvexor/Pointer;I)I");
    jmethodID destroy =
        env->GetStaticMethodID(spectral, "cufftDestroy", "(Lvexor/vexorspectral/cufftHandle;)I");
    ASSERT_NE(execC2C, nullptr);
    env->CallStaticVoidMethod(spectral, setLogLevel, 5);  // loads the library (class initialisation)
    ASSERT_FALSE(env->ExceptionCheck()) << "the device library did not load";
    EXPECT_TRUE(mapped("libVexorSpectral.so"));
    EXPECT_TRUE(mapped("libcufft.so"));

    jclass gpuProbe = env->FindClass("vexor/NativeLibrary");
    if (env->CallStaticBooleanMethod(gpuProbe, env->GetStaticMethodID(gpuProbe, "hasGpu", "()Z"))) {
        GTEST_SKIP() << "this machine has a GPU: cuFFT would plan";
    }

    jobject handle = vexortest::newObject(env, "vexor/vexorspectral/cufftHandle");
    jfieldID plan = env->GetFieldID(env->GetObjectClass(handle), "plan", "I");
    env->SetIntField(handle, plan, 1234);
    IntFieldWrites writes(env);
    StdoutCapture out;
    jint status = writes.fake.get()->CallStaticIntMethod(spectral, plan1d, handle, 8, 0x29, 1);
    EXPECT_EQ(out.text(), "Creating 1D plan for 8 elements of type 41\n");
    EXPECT_NE(status, 0);
    EXPECT_EQ(IntFieldWrites::count, 1);
    EXPECT_FALSE(env->ExceptionCheck());
    std::printf("cuFFT without a GPU: plan status %d, plan field %d\n", status,
                env->GetIntField(handle, plan));

    // The handle holds no plan that cuFFT made: using and destroying it are refused, not fatal.
    jobject nowhere = vexortest::newPointer(env);
    StdoutCapture later;
    EXPECT_NE(env->CallStaticIntMethod(spectral, execC2C, handle, nowhere, nowhere, -1), 0);
    env->CallStaticIntMethod(spectral, destroy, handle);
    EXPECT_EQ(later.text(), "Executing cufftExecC2C\nDestroying plan\n");
    EXPECT_FALSE(env->ExceptionCheck());
    env->CallStaticVoidMethod(spectral, setLogLevel, 1);
}

}  // namespace
