// Fixture of the BLAS binding's native tests: the library's JNI_OnLoad run against the
// test JVM, a local frame per test, and a started CUBLAS.
#ifndef VEXOR_TEST_LINALG_FIXTURE_HPP
#define VEXOR_TEST_LINALG_FIXTURE_HPP

#include <gtest/gtest.h>

#include "Jvm.hpp"
#include "Logger.hpp"
#include "VexorLinalg.hpp"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

class LinalgTest : public ::testing::Test {
protected:
    JNIEnv* env = vexortest::env();

    void SetUp() override {
        ASSERT_EQ(JNI_OnLoad(vexortest::vm(), nullptr), 0x00010004);
        env->PushLocalFrame(256);
        Logger::setLogLevel(LEVEL_ERRORS);
        vexorLinalgStatus = 0;
    }
    void TearDown() override {
        Logger::setLogLevel(LEVEL_ERRORS);
        env->ExceptionClear();
        env->PopLocalFrame(nullptr);
    }
};

#endif
