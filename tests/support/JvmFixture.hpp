// The base fixture of the native tests that run in the process's JVM: a local frame per test,
// and the initial log level before and after each test.
#ifndef VEXOR_TEST_JVM_FIXTURE_HPP
#define VEXOR_TEST_JVM_FIXTURE_HPP

#include <gtest/gtest.h>

#include "Jvm.hpp"
#include "Logger.hpp"

namespace vexortest {

class JvmTest : public ::testing::Test {
protected:
    JNIEnv* env = vexortest::env();

    void SetUp() override {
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
