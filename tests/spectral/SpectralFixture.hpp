// Fixture of the FFT binding's native tests: the library's JNI_OnLoad run against the test
// JVM, a local frame per test, the initial log level, and a fresh recording CUFFT.
#ifndef VEXOR_TEST_SPECTRAL_FIXTURE_HPP
#define VEXOR_TEST_SPECTRAL_FIXTURE_HPP

#include <gtest/gtest.h>

#include "Jvm.hpp"
#include "Logger.hpp"
#include "RecordingCufft.hpp"
#include "VexorSpectral.hpp"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

class SpectralTest : public ::testing::Test {
protected:
    JNIEnv* env = vexortest::env();

    void SetUp() override {
        ASSERT_EQ(JNI_OnLoad(vexortest::vm(), nullptr), 0x00010004);
        env->PushLocalFrame(256);
        Logger::setLogLevel(LEVEL_ERRORS);
        RecordingCufft::reset();
    }
    void TearDown() override {
        Logger::setLogLevel(LEVEL_ERRORS);
        env->ExceptionClear();
        env->PopLocalFrame(nullptr);
    }

    jobject newHandle(jint plan) {
        jobject handle = vexortest::newObject(env, "vexor/vexorspectral/cufftHandle");
        env->SetIntField(handle, cufftHandle_plan, plan);
        return handle;
    }
    jint planOf(jobject handle) { return env->GetIntField(handle, cufftHandle_plan); }
};

#endif
