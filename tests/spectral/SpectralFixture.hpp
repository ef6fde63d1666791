// Fixture of the FFT binding's native tests: the library's JNI_OnLoad run against the test
// JVM, a local frame per test, the initial log level, and a fresh recording CUFFT.
#ifndef VEXOR_TEST_SPECTRAL_FIXTURE_HPP
#define VEXOR_TEST_SPECTRAL_FIXTURE_HPP

#include <gtest/gtest.h>

#include "BindingFixture.hpp"
#include "Jvm.hpp"
#include "Logger.hpp"
#include "RecordingCufft.hpp"
#include "VexorSpectral.hpp"

class SpectralTest : public vexortest::BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        RecordingCufft::reset();
    }

    jobject newHandle(jint plan) {
        jobject handle = vexortest::newObject(env, "vexor/vexorspectral/cufftHandle");
        env->SetIntField(handle, cufftHandle_plan, plan);
        return handle;
    }
    jint planOf(jobject handle) { return env->GetIntField(handle, cufftHandle_plan); }
};

#endif
