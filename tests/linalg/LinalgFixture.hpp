// Fixture of the BLAS binding's native tests: the binding fixture, and no status pending.
#ifndef VEXOR_TEST_LINALG_FIXTURE_HPP
#define VEXOR_TEST_LINALG_FIXTURE_HPP

#include <gtest/gtest.h>

#include "BindingFixture.hpp"
#include "Jvm.hpp"
#include "Logger.hpp"
#include "JniCore.hpp"
#include "VexorLinalg.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

class LinalgTest : public vexortest::BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        vexorLinalgStatus = 0;
    }
};

// A started CUBLAS and `Floats` floats of device memory in `device`, freed after the test.
template <int Floats>
class DeviceMemoryTest : public LinalgTest {
protected:
    jobject device = nullptr;

    void SetUp() override {
        LinalgTest::SetUp();
        ASSERT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(env, nullptr), 0);
        device = vexortest::newPointer(env);
        ASSERT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasAllocNative(env, nullptr, Floats, 4, device), 0);
    }
    void TearDown() override {
        Java_vexor_vexorlinalg_VexorLinalg_cublasFreeNative(env, nullptr, device);
        LinalgTest::TearDown();
    }
    float* deviceFloats() { return static_cast<float*>(getNativePointer(this->env, device)); }
};

#endif
