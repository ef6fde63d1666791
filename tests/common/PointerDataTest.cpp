// Host memory lending: every way a Pointer designates host memory, its log lines at level
// 6, the failures, and the release modes.
#include <cstring>
#include <string>

#include "CoreFixture.hpp"
#include "Identifiers.hpp"
#include "JniCore.hpp"
#include "PointerData.hpp"

using vexortest::StdoutCapture;

namespace {

// Turns Pointer objects into PointerData records and back, one test for each way a Pointer can
// name host memory and for each failure. initPointerData picks the source, stores its base and
// adds the byte offset to form the address; releasePointerData undoes it with the mode the caller
// gives. The kind of the record tells which source won, and designatesHostMemory whether one was
// found at all. Log output is captured at the highest level where the chosen path matters, and the
// JNI table is faked where the VM would not fail by itself.
class PointerDataTest : public CoreTest {
protected:
    // Builds the line that starts each initialization at level 6. The address of the reference is
    // printed with the same %p conversion, so the text agrees whatever form the C library gives to
    // pointers, null included.
    std::string prefix(jobject p) {
        char line[96];
        std::snprintf(line, sizeof line, "Initializing pointer data for Java Pointer object %p\n",
                      static_cast<void*>(p));
        return line;
    }
};

TEST_F(PointerDataTest, NullReferenceGivesTheEmptyRecord) {
    Logger::setLogLevel(LEVEL_MEMORY);
    StdoutCapture out;
    PointerData d = initPointerData(env, nullptr);
    // Releasing the empty record is allowed and prints nothing, as the captured text holds the
    // initialization line alone.
    releasePointerData(env, d, 0);
    EXPECT_EQ(out.text(), prefix(nullptr));
    EXPECT_EQ(d.object, nullptr);
    EXPECT_EQ(d.base, 0);
    EXPECT_EQ(d.address, 0);
    EXPECT_EQ(d.kind, NATIVE_ADDRESS);
    EXPECT_FALSE(designatesHostMemory(d));
}

TEST_F(PointerDataTest, NativeAddressWinsOverTableAndBuffer) {
    jobject p = vexortest::newPointer(env, 0x5000, 8);
    // The buffer is a valid candidate of its own, so the result shows precedence and not the lack
    // of an alternative.
    vexortest::setObjectField(env, p, "buffer", "Ljava/nio/Buffer;", env->NewDirectByteBuffer(this, 4));
    Logger::setLogLevel(LEVEL_MEMORY);
    StdoutCapture out;
    PointerData d = initPointerData(env, p);
    EXPECT_EQ(out.text(), prefix(p) + "Obtaining native pointer 0x5000\n");
    EXPECT_EQ(d.kind, NATIVE_ADDRESS);
    EXPECT_EQ(d.base, 0x5000);
    // The base stays 0x5000 and the offset of 8 goes into the address alone. The number is made up
    // and must not be dereferenced.
    EXPECT_EQ(d.address, 0x5008);
    EXPECT_TRUE(designatesHostMemory(d));
}

TEST_F(PointerDataTest, TableHoldsElementAddressesAndIsWrittenBackUnderEveryMode) {
    jclass pointerClass = env->FindClass("vexor/Pointer");
    // The table is native memory built for the call, not a VM array, so JNI_ABORT does not discard
    // what the call wrote into it.
    for (jint mode : {0, JNI_ABORT}) {
        jobjectArray elements = env->NewObjectArray(2, pointerClass, nullptr);
        env->SetObjectArrayElement(elements, 0, vexortest::newPointer(env, 0x1000, 16));
        env->SetObjectArrayElement(elements, 1, vexortest::newPointer(env, 0x2000, 0));
        // The offset of 8 belongs to the table and moves the record's address; the entries take
        // their own elements' offsets, as in 0x1000 + 16 = 0x1010.
        jobject p = pointerTo("pointers", "[Lvexor/Pointer;", elements, 8);
        // A buffer beside the table is not consulted.
        vexortest::setObjectField(env, p, "buffer", "Ljava/nio/Buffer;", env->NewDirectByteBuffer(this, 4));
        PointerData d = initPointerData(env, p);
        ASSERT_EQ(d.kind, POINTER_TABLE);
        auto* table = static_cast<void**>(longToAddress(d.base));
        EXPECT_EQ(d.address, d.base + 8);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(table[0]), 0x1010u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(table[1]), 0x2000u);
        // The native call may overwrite entries; one with its top bit set comes back
        // sign-extended on a 32-bit target.
        void* written = reinterpret_cast<void*>(static_cast<uintptr_t>(0x80007777u));
        table[1] = written;
        releasePointerData(env, d, mode);
        // Release clears the base in the caller's record, which therefore no longer refers to the
        // table.
        EXPECT_EQ(d.base, 0);
        jobject first = env->GetObjectArrayElement(elements, 0);
        jobject second = env->GetObjectArrayElement(elements, 1);
        // Even the entry the call left alone is rewritten: 0x1000 with offset 16 becomes 0x1010
        // with offset 0, the same address in another form.
        EXPECT_EQ(vexortest::getLongField(env, first, "nativePointer"), 0x1010);
        EXPECT_EQ(vexortest::getLongField(env, first, "byteOffset"), 0);
        EXPECT_EQ(vexortest::getLongField(env, second, "nativePointer"), addressToLong(written));
        EXPECT_EQ(addressToLong(written) < 0, sizeof(void*) == 4);
    }
}

TEST_F(PointerDataTest, TableIsWrittenBackIntoTheElementsItWasBuiltFrom) {
    jclass pointerClass = env->FindClass("vexor/Pointer");
    jobjectArray built = env->NewObjectArray(1, pointerClass, nullptr);
    env->SetObjectArrayElement(built, 0, vexortest::newPointer(env, 0x1000, 4));
    jobject p = pointerTo("pointers", "[Lvexor/Pointer;", built);
    PointerData d = initPointerData(env, p);
    ASSERT_EQ(d.kind, POINTER_TABLE);
    jobjectArray other = env->NewObjectArray(1, pointerClass, nullptr);
    jobject stranger = vexortest::newPointer(env, 0x9000, 4);
    env->SetObjectArrayElement(other, 0, stranger);
    // Java code may replace the array while the native call runs. The record has to keep the array
    // it was built from, since reading the field again at release would overwrite the stranger.
    vexortest::setObjectField(env, p, "pointers", "[Lvexor/Pointer;", other);
    releasePointerData(env, d, 0);
    EXPECT_EQ(vexortest::getLongField(env, env->GetObjectArrayElement(built, 0), "nativePointer"), 0x1004);
    EXPECT_EQ(vexortest::getLongField(env, stranger, "nativePointer"), 0x9000);
    EXPECT_EQ(vexortest::getLongField(env, stranger, "byteOffset"), 4);
}

TEST_F(PointerDataTest, EmptyTableAndNullElement) {
    jclass pointerClass = env->FindClass("vexor/Pointer");
    // A table without elements still counts as a table, and its release has to cope with zero
    // entries.
    PointerData empty = initPointerData(
        env, pointerTo("pointers", "[Lvexor/Pointer;", env->NewObjectArray(0, pointerClass, nullptr)));
    EXPECT_EQ(empty.kind, POINTER_TABLE);
    releasePointerData(env, empty, 0);

    jobjectArray holey = env->NewObjectArray(2, pointerClass, nullptr);
    env->SetObjectArrayElement(holey, 0, vexortest::newPointer(env, 0x10));
    PointerData d = initPointerData(env, pointerTo("pointers", "[Lvexor/Pointer;", holey, 4));
    EXPECT_FALSE(designatesHostMemory(d));
    // With nothing obtained the base is 0, so the address is just the table's offset of 4. It is
    // not null, which is why a caller has to ask designatesHostMemory and not test the address.
    EXPECT_EQ(d.address, 4);
    auto thrown = vexortest::takeException(env);
    EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
    EXPECT_EQ(thrown.message, "Element 1 of the pointer table is null");
}

TEST_F(PointerDataTest, DirectBufferIsLentFromItsBaseWhateverItsPosition) {
    alignas(8) unsigned char memory[64];
    jobject buffer = env->NewDirectByteBuffer(memory, sizeof memory);
    jclass cls = env->FindClass("java/nio/Buffer");
    // Position 10 must not show up in the address: 4 bytes past the start is expected, not 14.
    env->CallObjectMethod(buffer, env->GetMethodID(cls, "position", "(I)Ljava/nio/Buffer;"), 10);
    jobject p = bufferPointer(buffer, 4);
    Logger::setLogLevel(LEVEL_MEMORY);
    StdoutCapture out;
    PointerData d = initPointerData(env, p);
    EXPECT_EQ(out.text(), prefix(p) + "Obtaining host memory from direct java buffer\n");
    EXPECT_EQ(d.kind, DIRECT_BUFFER);
    EXPECT_EQ(longToAddress(d.base), memory);
    EXPECT_EQ(longToAddress(d.address), memory + 4);
    EXPECT_EQ(d.extent, 64);
    // The extent of 64 is counted from the base, so an offset of 4 leaves 60 bytes: 60 fits and 61
    // does not.
    EXPECT_TRUE(hostRangeFits(d, 60, "x", "f"));
    EXPECT_FALSE(hostRangeFits(d, 61, "x", "f"));
}

TEST_F(PointerDataTest, HeapBufferLendsTheWholeArrayAndReleasesWithTheCallersMode) {
    for (jint mode : {0, JNI_ABORT}) {
        jfloatArray array = env->NewFloatArray(8);
        jobject buffer = floatHeapBuffer(array);
        jobject p = bufferPointer(buffer, 4);
        Logger::setLogLevel(LEVEL_MEMORY);
        StdoutCapture out;
        PointerData d = initPointerData(env, p);
        // The VM decides whether it pins the array or hands out a copy, so both kinds are accepted
        // here and told apart below.
        ASSERT_TRUE(d.kind == PINNED_ARRAY || d.kind == COPIED_ARRAY);
        // The extent covers the whole array, 8 floats of 4 bytes, without taking off the offset.
        EXPECT_EQ(d.extent, 32);
        static_cast<float*>(longToAddress(d.address))[0] = 3.5f;  // element 1
        releasePointerData(env, d, mode);
        EXPECT_EQ(out.text(), prefix(p) + "Obtaining host memory from array in java buffer\n" +
                                  "Releasing host memory from array in java buffer\n");
        Logger::setLogLevel(LEVEL_ERRORS);
        jfloat value = 0;
        env->GetFloatArrayRegion(array, 1, 1, &value);
        // A real pin always shows the write; a copy only under mode 0.
        if (mode == 0 || d.kind == PINNED_ARRAY) {
            EXPECT_EQ(value, 3.5f);
        } else {
            EXPECT_EQ(value, 0.0f);
        }
    }
}

TEST_F(PointerDataTest, FailuresEndInTheNothingObtainedState) {
    // A read-only heap buffer has no accessible array.
    jobject buffer = floatHeapBuffer(env->NewFloatArray(4));
    jclass floatBuffer = env->FindClass("java/nio/FloatBuffer");
    jobject readOnly = env->CallObjectMethod(
        buffer, env->GetMethodID(floatBuffer, "asReadOnlyBuffer", "()Ljava/nio/FloatBuffer;"));
    StdoutCapture out;
    PointerData d = initPointerData(env, bufferPointer(readOnly, 12));
    EXPECT_EQ(out.text(), "Buffer is neither direct nor has an array\n");
    EXPECT_FALSE(designatesHostMemory(d));
    EXPECT_EQ(d.address, 12);

    // Nothing at all designated: no line.
    StdoutCapture quiet;
    // An offset alone names no memory: the address becomes 7, yet the record counts as empty.
    d = initPointerData(env, vexortest::newPointer(env, 0, 7));
    EXPECT_EQ(quiet.text(), "");
    EXPECT_FALSE(designatesHostMemory(d));
    EXPECT_EQ(d.address, 7);
}

TEST_F(PointerDataTest, ElementsThatCannotBeHeldAreLogged) {
    vexortest::FakeEnv fake(env);
    // JNI allows this function to return null when the elements cannot be provided; the fake
    // forces that case for an ordinary array.
    fake.table.GetPrimitiveArrayCritical = [](JNIEnv*, jarray, jboolean*) -> void* { return nullptr; };
    StdoutCapture out;
    PointerData d = initPointerData(fake.get(), bufferPointer(floatHeapBuffer(env->NewFloatArray(4))));
    EXPECT_EQ(out.text(), "Error while fetching host memory from array in java buffer\n");
    EXPECT_FALSE(designatesHostMemory(d));
}

// Raises the exception that stands for a failing Buffer method. It goes through the real function
// table, so the hooks that call it are not entered again.
void throwInner(JNIEnv* e) {
    const JNINativeInterface_* real = vexortest::FakeEnv::real;
    real->ThrowNew(e, real->FindClass(e, "java/lang/IllegalStateException"), "inner");
}

struct ThrowingMethod {
    const char* method;
    const char* message;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one of the fixture.
class BufferMethodThrows : public PointerDataTest, public ::testing::WithParamInterface<ThrowingMethod> {};

// isReadOnly is asked only of a direct buffer that the call writes.
TEST_P(BufferMethodThrows, BecomesAnIllegalArgumentException) {
    // Static because the hooks below are plain function pointers and cannot capture a local.
    static jmethodID target;
    const std::string method = GetParam().method;
    target = env->GetMethodID(env->FindClass("java/nio/Buffer"), method.c_str(),
                              method == "array" ? "()Ljava/lang/Object;" : "()Z");
    vexortest::FakeEnv fake(env);
    // The C++ wrapper CallBooleanMethod forwards to the va_list form, so this is the table entry
    // that has to be replaced.
    fake.table.CallBooleanMethodV = [](JNIEnv* e, jobject o, jmethodID m, va_list args) -> jboolean {
        if (m == target) {
            throwInner(e);
            return JNI_FALSE;
        }
        // A hasArray call that is not the target is answered with true, so that the resolution
        // goes on to array().
        return m == Buffer_hasArray ? JNI_TRUE : vexortest::FakeEnv::real->CallBooleanMethodV(e, o, m, args);
    };
    fake.table.CallObjectMethodV = [](JNIEnv* e, jobject o, jmethodID m, va_list args) -> jobject {
        if (m == target) {
            throwInner(e);
            return nullptr;
        }
        return vexortest::FakeEnv::real->CallObjectMethodV(e, o, m, args);
    };
    alignas(8) unsigned char memory[16];
    // isReadOnly needs a direct buffer. The other three need a heap buffer, because a direct one
    // is lent without asking for its array.
    jobject buffer = method == "isReadOnly" ? env->NewDirectByteBuffer(memory, sizeof memory)
                                            : floatHeapBuffer(env->NewFloatArray(4));
    PointerData d = resolvePointerData(fake.get(), bufferPointer(buffer), HostAccess::WRITE);
    EXPECT_FALSE(designatesHostMemory(d));
    // No array reference may remain, or a later release would try to give back elements that were
    // not held.
    EXPECT_EQ(d.array, nullptr);
    auto thrown = vexortest::takeException(env);
    // The inner IllegalStateException is replaced by one that names the Buffer method, and exactly
    // that one is pending afterwards.
    EXPECT_EQ(thrown.className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(thrown.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Each, BufferMethodThrows,
                         ::testing::Values(ThrowingMethod{"isDirect", "Exception in Buffer#isDirect"},
                                           ThrowingMethod{"hasArray", "Exception in Buffer#hasArray"},
                                           ThrowingMethod{"array", "Exception in Buffer#array"},
                                           ThrowingMethod{"isReadOnly", "Exception in Buffer#isReadOnly"}));

}  // namespace
