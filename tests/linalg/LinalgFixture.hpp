// Fixture of the BLAS binding's native tests: the binding fixture, no status pending, and the
// Java arrays and Pointers to them that the tests hand over as host memory.
#ifndef VEXOR_TEST_LINALG_FIXTURE_HPP
#define VEXOR_TEST_LINALG_FIXTURE_HPP

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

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

public:
    jfloatArray floats(std::vector<float> values) { return newArray<jfloatArray>(values); }
    jdoubleArray doubles(std::vector<double> values) { return newArray<jdoubleArray>(values); }
    std::vector<float> contents(jfloatArray array) { return elements<float>(array); }
    std::vector<double> contents(jdoubleArray array) { return elements<double>(array); }

    // A Pointer to a Java buffer, `byteOffset` bytes into it.
    jobject bufferPointer(jobject buffer, jlong byteOffset = 0) {
        jobject p = vexortest::newPointer(env, 0, byteOffset);
        vexortest::setObjectField(env, p, "buffer", "Ljava/nio/Buffer;", buffer);
        return p;
    }
    // A Pointer to a heap buffer wrapping the array (a FloatBuffer or a DoubleBuffer).
    jobject arrayPointer(jarray array, jlong byteOffset = 0) {
        bool single = env->IsInstanceOf(array, env->FindClass("[F"));
        jclass cls = env->FindClass(single ? "java/nio/FloatBuffer" : "java/nio/DoubleBuffer");
        jmethodID wrap =
            env->GetStaticMethodID(cls, "wrap", single ? "([F)Ljava/nio/FloatBuffer;" : "([D)Ljava/nio/DoubleBuffer;");
        return bufferPointer(env->CallStaticObjectMethod(cls, wrap, array), byteOffset);
    }

private:
    template <typename Array, typename T>
    Array newArray(const std::vector<T>& values) {
        auto size = static_cast<jsize>(values.size());
        if constexpr (std::is_same_v<T, float>) {
            jfloatArray array = env->NewFloatArray(size);
            env->SetFloatArrayRegion(array, 0, size, values.data());
            return array;
        } else {
            jdoubleArray array = env->NewDoubleArray(size);
            env->SetDoubleArrayRegion(array, 0, size, values.data());
            return array;
        }
    }
    template <typename T>
    std::vector<T> elements(jarray array) {
        std::vector<T> values(static_cast<size_t>(env->GetArrayLength(array)));
        auto size = static_cast<jsize>(values.size());
        if constexpr (std::is_same_v<T, float>) {
            env->GetFloatArrayRegion(static_cast<jfloatArray>(array), 0, size, values.data());
        } else {
            env->GetDoubleArrayRegion(static_cast<jdoubleArray>(array), 0, size, values.data());
        }
        return values;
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
