// The base fixture of a binding's native tests: the binding's JNI_OnLoad run against the
// test JVM (the test binary links one binding's objects), a local frame per test, and the
// initial log level before and after each test.
#ifndef VEXOR_TEST_BINDING_FIXTURE_HPP
#define VEXOR_TEST_BINDING_FIXTURE_HPP

#include <gtest/gtest.h>

#include "Jvm.hpp"
#include "Logger.hpp"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace vexortest {

class BindingTest : public ::testing::Test {
protected:
    JNIEnv* env = vexortest::env();

    void SetUp() override {
        ASSERT_EQ(JNI_OnLoad(vexortest::vm(), nullptr), 0x00010004);
        env->PushLocalFrame(256);
        Logger::setLogLevel(LEVEL_ERRORS);
    }
    void TearDown() override {
        Logger::setLogLevel(LEVEL_ERRORS);
        env->ExceptionClear();
        env->PopLocalFrame(nullptr);
    }
};

}  // namespace vexortest

#endif
