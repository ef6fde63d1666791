// Fixture of the marshalling core's own tests, which link no binding: the core's identifiers
// looked up as the JNI_OnLoad of a library that lends host memory looks them up, then
// JvmTest's frame and level.
#ifndef VEXOR_TEST_CORE_FIXTURE_HPP
#define VEXOR_TEST_CORE_FIXTURE_HPP

#include <gtest/gtest.h>

#include <iterator>

#include "Identifiers.hpp"
#include "JniCore.hpp"
#include "JvmFixture.hpp"
#include "PointerData.hpp"

class CoreTest : public vexortest::JvmTest {
protected:
    void SetUp() override {
        static const ClassLookup core[] = {
            {"java/nio/Buffer", bufferMembers, std::size(bufferMembers)},
            {"vexor/Pointer", pointerMembers, std::size(pointerMembers)},
        };
        ASSERT_EQ(onLoadLendingHostMemory(vexortest::vm(), "the core", core, std::size(core)), VEXOR_JNI_VERSION);
        JvmTest::SetUp();
    }

    // A Pointer whose `field` holds `value`, `byteOffset` bytes on.
    jobject pointerTo(const char* field, const char* signature, jobject value, jlong byteOffset = 0) {
        jobject p = vexortest::newPointer(env, 0, byteOffset);
        vexortest::setObjectField(env, p, field, signature, value);
        return p;
    }
    jobject bufferPointer(jobject buffer, jlong byteOffset = 0) {
        return pointerTo("buffer", "Ljava/nio/Buffer;", buffer, byteOffset);
    }
    jobject floatHeapBuffer(jfloatArray array) {
        jclass cls = env->FindClass("java/nio/FloatBuffer");
        jmethodID wrap = env->GetStaticMethodID(cls, "wrap", "([F)Ljava/nio/FloatBuffer;");
        return env->CallStaticObjectMethod(cls, wrap, array);
    }
};

#endif
