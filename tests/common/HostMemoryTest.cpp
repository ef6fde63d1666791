// The host memory of one call, as the core lends it: every check before the first hold, one
// hold per distinct array, the release on every path, and nothing after a raised resolution.
#include <vector>

#include "CoreFixture.hpp"
#include "CriticalRegionWatch.hpp"
#include "HostMemory.hpp"

using vexortest::CriticalRegionWatch;
using vexortest::StdoutCapture;

namespace {

// Drives the lending of host memory for a whole native call. Parameters are resolved one by one,
// lend() then decides for all of them together, and address(i) gives the memory of the parameter
// resolved i-th, counted from 0. A watching or faked JNI environment stands between the core and
// the VM and counts what is held or read, while the checks on the Java side use the real one. The
// helpers build float arrays and read single elements back.
class HostMemoryCore : public CoreTest {
protected:
    jfloatArray floats(std::vector<float> values) {
        jfloatArray array = env->NewFloatArray(static_cast<jsize>(values.size()));
        env->SetFloatArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
        return array;
    }
    float element(jfloatArray array, jsize i) {
        float value = 0;
        env->GetFloatArrayRegion(array, i, 1, &value);
        return value;
    }
};

TEST_F(HostMemoryCore, ParametersOnOneArrayShareOneHoldAndTheirWritesAllReachJava) {
    jfloatArray shared = floats({0, 0, 0}), own = floats({0});
    jobject first = bufferPointer(floatHeapBuffer(shared));
    // Two separate buffers wrap the same array, so the sharing has to be found by the array and
    // not by the buffer; 8 bytes on is element 2.
    jobject third = bufferPointer(floatHeapBuffer(shared), 8);
    jobject other = bufferPointer(floatHeapBuffer(own));
    {
        CriticalRegionWatch watch(env, true);
        HostMemory host(watch.get(), "f", 0);
        host.resolve(first, "a", 4, HostAccess::WRITE);
        // The other array is resolved between the two uses of the shared one, so a comparison with
        // the previous parameter alone would not find the match.
        host.resolve(other, "b", 4, HostAccess::WRITE);
        host.resolve(third, "c", 4, HostAccess::WRITE);
        ASSERT_TRUE(host.lend());
        EXPECT_EQ(static_cast<char*>(host.address(2)) - static_cast<char*>(host.address(0)), 8);
        *static_cast<float*>(host.address(0)) = 1;
        *static_cast<float*>(host.address(1)) = 2;
        *static_cast<float*>(host.address(2)) = 3;
        host.release();
        host.release();  // once only
        EXPECT_EQ(CriticalRegionWatch::holds, 2);
        // Three parameters lead to two holds and so to two releases, both with mode 0, which
        // copies the writes back if the VM lent a copy.
        EXPECT_EQ(CriticalRegionWatch::modes, (std::vector<jint>{0, 0}));
        EXPECT_EQ(CriticalRegionWatch::depth, 0);
    }
    EXPECT_EQ(element(shared, 0), 1);
    EXPECT_EQ(element(shared, 2), 3);
    EXPECT_EQ(element(own, 0), 2);
}

// Each refusal is found before anything is held; the memory goes back, discarded.
TEST_F(HostMemoryCore, EveryParameterIsCheckedBeforeTheFirstHold) {
    alignas(8) unsigned char memory[8] = {};
    jclass byteBuffer = env->FindClass("java/nio/ByteBuffer");
    jobject readOnly =
        env->CallObjectMethod(env->NewDirectByteBuffer(memory, sizeof memory),
                              env->GetMethodID(byteBuffer, "asReadOnlyBuffer", "()Ljava/nio/ByteBuffer;"));
    struct Case {
        jobject second;
        uint64_t bytes;
        HostAccess access;
        const char* line;
    } cases[] = {
        {bufferPointer(readOnly), 8, HostAccess::WRITE, "Parameter 'b' of f is read-only host memory\n"},
        {bufferPointer(floatHeapBuffer(floats({0}))), 8, HostAccess::READ,
         "Parameter 'b' of f needs 8 bytes of host memory but has 4\n"},
        {bufferPointer(readOnly), 9, HostAccess::READ,
         "Parameter 'b' of f needs 9 bytes of host memory but has 8\n"},
    };
    for (const Case& c : cases) {
        CriticalRegionWatch watch(env);
        StdoutCapture out;
        HostMemory host(watch.get(), "f", 0);
        // A good parameter precedes the bad one in each case. Had it been held as soon as it was
        // resolved, the count of holds below would be 1 and not 0.
        host.resolve(bufferPointer(floatHeapBuffer(floats({0}))), "a", 4, HostAccess::WRITE);
        // One float gives 4 bytes where 8 are needed. The read-only buffer is refused for a write
        // of 8 bytes, and for a read of 9 because of its size.
        host.resolve(c.second, "b", c.bytes, c.access);
        EXPECT_FALSE(host.lend());
        EXPECT_EQ(out.text(), c.line);
        EXPECT_EQ(CriticalRegionWatch::holds, 0);
    }
    CriticalRegionWatch watch(env);
    HostMemory host(watch.get(), "f", 0);
    host.resolve(bufferPointer(readOnly), "b", 8, HostAccess::READ);
    EXPECT_TRUE(host.lend());  // a read-only source serves
}

// After a resolution raised, the later parameters are only recorded: no JNI work runs with
// the exception pending, and the exception is still the one raised after the release.
TEST_F(HostMemoryCore, ARaisedResolutionStopsTheRestAndStaysPending) {
    // The table's single element stays null, which makes its resolution raise a
    // NullPointerException.
    jobjectArray elements = env->NewObjectArray(1, env->FindClass("vexor/Pointer"), nullptr);
    jobject table = pointerTo("pointers", "[Lvexor/Pointer;", elements);
    static int fieldReads;
    fieldReads = 0;
    vexortest::FakeEnv fake(env);
    fake.table.GetObjectField = [](JNIEnv* e, jobject o, jfieldID f) -> jobject {
        // ExceptionCheck yields 1 while an exception is pending, so the sum counts just the field
        // reads made in that state.
        fieldReads += e->ExceptionCheck();
        return vexortest::FakeEnv::real->GetObjectField(e, o, f);
    };
    {
        HostMemory host(fake.get(), "f", 0);
        host.resolve(table, "a", 0, HostAccess::READ);
        EXPECT_TRUE(host.raised());
        host.resolve(bufferPointer(floatHeapBuffer(floats({0}))), "b", 4, HostAccess::WRITE);
        // The block ends after this line, so the destructor of host runs with the exception still
        // pending and must leave it in place.
        EXPECT_FALSE(host.lend());
    }
    EXPECT_EQ(fieldReads, 0);
    vexortest::PendingException thrown = vexortest::takeException(env);
    EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
    EXPECT_EQ(thrown.message, "Element 0 of the pointer table is null");
}

}  // namespace
