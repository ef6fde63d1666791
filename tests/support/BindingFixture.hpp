// The base fixture of a binding's native tests: the binding's JNI_OnLoad run against the
// test JVM (the test binary links one binding's objects), then JvmTest's frame and level.
#ifndef VEXOR_TEST_BINDING_FIXTURE_HPP
#define VEXOR_TEST_BINDING_FIXTURE_HPP

#include <gtest/gtest.h>

#include "JvmFixture.hpp"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace vexortest {

class BindingTest : public JvmTest {
protected:
    void SetUp() override {
        ASSERT_EQ(JNI_OnLoad(vexortest::vm(), nullptr), 0x00010004);
        JvmTest::SetUp();
    }
};

}  // namespace vexortest

#endif
