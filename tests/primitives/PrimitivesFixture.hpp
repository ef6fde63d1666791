// Fixture of the CUDPP binding's native tests: the library's JNI_OnLoad run against the
// test JVM, a local frame per test, the CUDPP call recorder reset, and builders of the Java
// objects the entry points take.
#ifndef VEXOR_TEST_PRIMITIVES_FIXTURE_HPP
#define VEXOR_TEST_PRIMITIVES_FIXTURE_HPP

#include <gtest/gtest.h>

#include <vector>

#include "CudppRecorder.hpp"
#include "BindingFixture.hpp"
#include "Jvm.hpp"
#include "Logger.hpp"
#include "VexorPrimitives.hpp"

// CUDPP's no-plan handle 0xC0DABAD1 as nativeID holds it: zero-extended, positive.
constexpr jlong kNoPlan = 3235560145LL;

class PrimitivesTest : public vexortest::BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        cudpprecorder::reset();
    }
    void TearDown() override {
        cudpprecorder::reset();
        BindingTest::TearDown();
    }

    // Answers every CUDPP call with `result` without running the stand-in.
    static void stubCudpp(CUDPPResult result = CUDPP_SUCCESS) {
        cudpprecorder::stub().active = true;
        cudpprecorder::stub().result = result;
    }

    jobject handle(jlong nativeID = 0) {
        jobject object = vexortest::newObject(env, "vexor/vexorprimitives/CUDPPHandle");
        vexortest::setLongField(env, object, "nativeID", nativeID);
        return object;
    }
    jlong nativeID(jobject handleObject) { return vexortest::getLongField(env, handleObject, "nativeID"); }

    jobject configuration(jint algorithm, jint op, jint datatype, jint options) {
        jobject object = vexortest::newObject(env, "vexor/vexorprimitives/CUDPPConfiguration");
        jclass cls = env->GetObjectClass(object);
        env->SetIntField(object, env->GetFieldID(cls, "algorithm", "I"), algorithm);
        env->SetIntField(object, env->GetFieldID(cls, "op", "I"), op);
        env->SetIntField(object, env->GetFieldID(cls, "datatype", "I"), datatype);
        env->SetIntField(object, env->GetFieldID(cls, "options", "I"), options);
        return object;
    }

    // A Pointer to the array behind a heap buffer that wraps `array`.
    jobject bufferPointer(jarray array, const char* bufferClass, const char* wrapSignature) {
        jclass cls = env->FindClass(bufferClass);
        jobject buffer =
            env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "wrap", wrapSignature), array);
        jobject pointer = vexortest::newPointer(env);
        vexortest::setObjectField(env, pointer, "buffer", "Ljava/nio/Buffer;", buffer);
        return pointer;
    }
    jobject ints(const std::vector<jint>& values) {
        jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
        env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
        return bufferPointer(array, "java/nio/IntBuffer", "([I)Ljava/nio/IntBuffer;");
    }
    jobject floats(const std::vector<jfloat>& values) {
        jfloatArray array = env->NewFloatArray(static_cast<jsize>(values.size()));
        env->SetFloatArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
        return bufferPointer(array, "java/nio/FloatBuffer", "([F)Ljava/nio/FloatBuffer;");
    }

    // The calls that reached CUDPP (or its stub).
    static const std::vector<cudpprecorder::Call>& cudppCalls() { return cudpprecorder::calls(); }
};

#endif
