// Checked access to Java arrays: the length must be the expected one, and a refusal is
// logged and left to the caller.
#include <string>

#include "ArrayAccess.hpp"
#include "CoreFixture.hpp"

using vexortest::StdoutCapture;

namespace {

// Borrows the elements of Java primitive arrays through the checked helpers and looks at both
// outcomes. A matching length yields elements to read, while a wrong length, or a VM that hands
// out nothing, yields false and one line on standard output.
TEST_F(CoreTest, ArrayElementsOfTheExpectedLengthAreHandedOutAndOthersRefused) {
    jfloatArray floats = env->NewFloatArray(5);
    const jfloat values[5] = {1, 2, 3, 4, 5};
    env->SetFloatArrayRegion(floats, 0, 5, values);
    jfloat* elements = nullptr;
    StdoutCapture out;
    ASSERT_TRUE(getArrayElements(env, floats, elements, 5));
    EXPECT_EQ(elements[4], 5);
    env->ReleaseFloatArrayElements(floats, elements, JNI_ABORT);
    jdouble* doubles = nullptr;
    EXPECT_FALSE(getDoubleArrayElements(env, env->NewDoubleArray(4), doubles, 5));
    EXPECT_FALSE(getArrayElements(env, env->NewFloatArray(6), elements, 5));
    EXPECT_EQ(out.text(),
              "Expected an array size of 5, but it has a size of 4\n"
              "Expected an array size of 5, but it has a size of 6\n");
    // A refusal is a return value and a log line, with no Java exception, so a caller that ignores
    // the false gets no other signal.
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(CoreTest, ArrayElementsTheVmCannotProvideAreRefused) {
    vexortest::FakeEnv fake(env);
    // Length 1 matches the expected 1, so the refusal can come only from this null result.
    fake.table.GetFloatArrayElements = [](JNIEnv*, jfloatArray, jboolean*) -> jfloat* { return nullptr; };
    jfloat* elements = nullptr;
    StdoutCapture out;
    EXPECT_FALSE(getArrayElements(fake.get(), env->NewFloatArray(1), elements, 1));
    EXPECT_EQ(out.text(), "Out of memory while obtaining array elements\n");
}

}  // namespace
