// Host memory as the transfers and the rotation constructions lend it: destinations that
// Java keeps read-only, tables whose elements hold no address, several scalars in one array
// under a VM that lends copies, and no JNI call while an array is held.
#include <cublas.h>

#include <string>
#include <vector>

#include "CriticalRegionWatch.hpp"
#include "JniCore.hpp"
#include "LinalgFixture.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

using vexortest::CriticalRegionWatch;
using vexortest::StdoutCapture;

namespace {

// Shared helpers for the cases below. Each builds its Java objects through the fixture's own
// `env`, so that only the call under test goes through a watched environment.
class HostMemoryTest : public DeviceMemoryTest<64> {
protected:
    // A Pointer to a read-only view of a direct buffer over `memory`.
    jobject readOnlyPointer(void* memory, jlong bytes) {
        // NewDirectByteBuffer wraps `memory` without copying it, so the caller's array must
        // outlive the returned Pointer, and a write that got past the read-only view would show in
        // that array.
        jobject direct = env->NewDirectByteBuffer(memory, bytes);
        jclass cls = env->FindClass("java/nio/ByteBuffer");
        return bufferPointer(env->CallObjectMethod(
            direct, env->GetMethodID(cls, "asReadOnlyBuffer", "()Ljava/nio/ByteBuffer;")));
    }
    // A Pointer whose `pointers` field holds the given elements in order. A null element is stored
    // as null, which is how the null case below gets its table.
    jobject tableOf(std::vector<jobject> elements) {
        jobjectArray array = env->NewObjectArray(static_cast<jsize>(elements.size()),
                                                 env->FindClass("vexor/Pointer"), nullptr);
        for (size_t i = 0; i < elements.size(); ++i)
            env->SetObjectArrayElement(array, static_cast<jsize>(i), elements[i]);
        jobject p = vexortest::newPointer(env);
        vexortest::setObjectField(env, p, "pointers", "[Lvexor/Pointer;", array);
        return p;
    }
    // `through` is the environment the native method sees: plain `env`, or a watch's `get()` when
    // holds are to be counted. The call returns nothing, so callers judge it by vexorLinalgStatus
    // and stdout.
    void srotg(JNIEnv* through, jobject sa, jobject sb, jobject sc, jobject ss) {
        Java_vexor_vexorlinalg_VexorLinalg_cublasSrotgNative(through, nullptr, sa, sb, sc, ss);
    }
};

// ---- read-only destinations --------------------------------------------------------------------

TEST_F(HostMemoryTest, ReadOnlyDestinationsAreRefusedBeforeTheCallAndReadOnlySourcesServe) {
    float host[4] = {7, 7, 7, 7};
    // The device holds 1 to 4 and the host 7s, so one element copied in either direction is enough
    // to show.
    for (int i = 0; i < 4; ++i) deviceFloats()[i] = static_cast<float>(i + 1);
    StdoutCapture out;
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(env, nullptr, 4, 4, device, 1,
                                                                       readOnlyPointer(host, sizeof host), 1),
              LINALG_BINDING_ERROR);
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetMatrixNative(env, nullptr, 2, 2, 4, device, 2,
                                                                       readOnlyPointer(host, sizeof host), 2),
              LINALG_BINDING_ERROR);
    // Only `sb` is read-only here. `sa` comes before it and is writable, so it would show a
    // construction that ran: 3 and 4 give 5 in `sa`.
    jfloatArray sa = floats({3});
    float sb = 4;
    srotg(env, arrayPointer(sa), readOnlyPointer(&sb, sizeof sb), arrayPointer(floats({0})),
          arrayPointer(floats({0})));
    // One line for each refused call, in call order; the text also pins the parameter name that
    // each refusal reports.
    EXPECT_EQ(out.text(),
              "Parameter 'y' of cublasGetVector is read-only host memory\n"
              "Parameter 'B' of cublasGetMatrix is read-only host memory\n"
              "Parameter 'sb' of cublasSrotg is read-only host memory\n");
    EXPECT_EQ(std::vector<float>(host, host + 4), (std::vector<float>{7, 7, 7, 7}));
    EXPECT_EQ(contents(sa), std::vector<float>{3});
    EXPECT_EQ(sb, 4);
    // This is the status left by the rotation, the last of the three calls.
    EXPECT_EQ(vexorLinalgStatus, LINALG_BINDING_ERROR);
    EXPECT_FALSE(env->ExceptionCheck());

    // The same kind of read-only view is accepted as a source, since the transfer only reads it.
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasSetVectorNative(
                  env, nullptr, 4, 4, readOnlyPointer(host, sizeof host), 1, device, 1),
              0);
    // This element was 4 from the loop above, so 7 proves that the copy reached the last element.
    EXPECT_EQ(deviceFloats()[3], 7);
}

// ---- tables --------------------------------------------------------------------------------------

struct TableElement {
    // Selects the second element in the test body and also names the test case, so it must be
    // unique and a valid gtest name. Whatever is neither "null" nor "buffer" gets a nested table.
    const char* what;
    const char* exception;
    const char* message;
};

class TableElementsWithoutAnAddress : public HostMemoryTest,
                                      public ::testing::WithParamInterface<TableElement> {};

// An element that designates Java memory has no address to put in a table: the table is not
// built, and neither that element nor any other is rewritten.
TEST_P(TableElementsWithoutAnAddress, AreRefusedAndNoElementIsRewritten) {
    const TableElement& c = GetParam();
    // The valid element comes first, so that a conversion rewriting elements as it goes would
    // already have touched it before meeting the bad one at index 1.
    jobject first = vexortest::newPointer(env, 0x1000, 8);
    jobject second = std::string(c.what) == "null"     ? nullptr
                     : std::string(c.what) == "buffer" ? arrayPointer(floats(std::vector<float>(8)), 16)
                                                       : tableOf({vexortest::newPointer(env, 0x2000)});
    // A table sent despite the bad element would overwrite this value, as the transfer starts at
    // the same device address.
    deviceFloats()[0] = 42;
    StdoutCapture out;
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasSetVectorNative(
                  env, nullptr, 2, sizeof(void*), tableOf({first, second}), 1, device, 1),
              LINALG_BINDING_ERROR);
    // This refusal is reported by a Java exception and prints nothing, unlike the read-only one.
    EXPECT_EQ(out.text(), "");
    // The exception has to be taken before the field reads below, because JNI does not allow such
    // calls while one is pending.
    vexortest::PendingException thrown = vexortest::takeException(env);
    EXPECT_EQ(thrown.className, c.exception);
    EXPECT_EQ(thrown.message, c.message);
    EXPECT_EQ(deviceFloats()[0], 42);
    // Address and offset must both stay as they were built: folding the offset into the address
    // would leave 0x1008 and 0 instead.
    EXPECT_EQ(vexortest::getLongField(env, first, "nativePointer"), 0x1000);
    EXPECT_EQ(vexortest::getLongField(env, first, "byteOffset"), 8);
    // The null case has no object whose fields could be read. The buffer case keeps its offset of
    // 16, the nested table its 0.
    if (second != nullptr) {
        EXPECT_EQ(vexortest::getLongField(env, second, "nativePointer"), 0);
        EXPECT_EQ(vexortest::getLongField(env, second, "byteOffset"),
                  std::string(c.what) == "buffer" ? 16 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Each, TableElementsWithoutAnAddress,
    ::testing::Values(
        TableElement{"null", "java.lang.NullPointerException", "Element 1 of the pointer table is null"},
        TableElement{"buffer", "java.lang.IllegalArgumentException",
                     "Element 1 of the pointer table holds a buffer or a table, not an address"},
        TableElement{"table", "java.lang.IllegalArgumentException",
                     "Element 1 of the pointer table holds a buffer or a table, not an address"}),
    [](const ::testing::TestParamInfo<TableElement>& info) { return std::string(info.param.what); });

// ---- several parameters on one array -----------------------------------------------------------

TEST_F(HostMemoryTest, ScalarsInOneArrayAreHeldOnceAndAllReceiveTheirResults) {
    // The expected values come from the same routine called directly, so the results can be
    // compared exactly. The -1 placeholders differ from the true c = 0.6 and s = 0.8.
    float a = 3, b = 4, c = -1, s = -1;
    cublasSrotg(&a, &b, &c, &s);
    jfloatArray scalars = floats({3, 4, -1, -1});
    // Byte offsets 0, 4, 8 and 12 select the four floats of the one array.
    jobject sa0 = arrayPointer(scalars), sb4 = arrayPointer(scalars, 4), sc8 = arrayPointer(scalars, 8),
            ss12 = arrayPointer(scalars, 12);
    {
        CriticalRegionWatch watch(env, true);
        srotg(watch.get(), sa0, sb4, sc8, ss12);
        // With lent copies, four separate holds would give four copies, and the one released last
        // would overwrite the other results with its old values. One shared hold avoids that.
        EXPECT_EQ(CriticalRegionWatch::holds, 1);
        // Release mode 0 copies the elements back and frees the copy; any other mode would lose
        // the results or keep the copy.
        EXPECT_EQ(CriticalRegionWatch::modes, std::vector<jint>{0});
        EXPECT_EQ(CriticalRegionWatch::callsInside, 0);
    }
    EXPECT_EQ(contents(scalars), (std::vector<float>{a, b, c, s}));
    EXPECT_EQ(vexorLinalgStatus, 0);

    // Four arrays: four holds, each copy written back.
    jfloatArray sa = floats({3}), sb = floats({4}), sc = floats({-1}), ss = floats({-1});
    jobject pa = arrayPointer(sa), pb = arrayPointer(sb), pc = arrayPointer(sc), ps = arrayPointer(ss);
    {
        CriticalRegionWatch separate(env, true);
        srotg(separate.get(), pa, pb, pc, ps);
        // The count starts afresh with each watch: this is 4, not 5.
        EXPECT_EQ(CriticalRegionWatch::holds, 4);
    }
    EXPECT_EQ(contents(sa)[0], a);
    EXPECT_EQ(contents(sb)[0], b);
    EXPECT_EQ(contents(sc)[0], c);
    EXPECT_EQ(contents(ss)[0], s);
}

// ---- nothing but the call while an array is held -------------------------------------------------

TEST_F(HostMemoryTest, NoJniCallRunsWhileAnArrayIsHeldOnAnyPath) {
    jfloatArray sa = floats({3});
    // An empty array has no room for the 4-byte float, yet `sa` before it is fine, so holding
    // arrays while still checking later ones would show as a hold.
    jobject later = arrayPointer(floats({}));
    {
        // A too-short later scalar: refused before anything is held.
        CriticalRegionWatch watch(env);
        StdoutCapture out;
        srotg(watch.get(), arrayPointer(sa), later, arrayPointer(floats({0})), arrayPointer(floats({0})));
        EXPECT_EQ(out.text(), "Parameter 'sb' of cublasSrotg needs 4 bytes of host memory but has 0\n");
        EXPECT_EQ(CriticalRegionWatch::holds, 0);
    }
    {
        // The VM cannot provide the second array: the first goes back, untouched, first.
        CriticalRegionWatch watch(env);
        // The first hold, for `sa`, succeeds and the one for `sb` is refused, which leaves exactly
        // one array to give back.
        CriticalRegionWatch::refuseHold = 2;
        StdoutCapture out;
        srotg(watch.get(), arrayPointer(sa), arrayPointer(floats({4})), arrayPointer(floats({0})),
              arrayPointer(floats({0})));
        EXPECT_EQ(out.text(), "Error while fetching host memory from array in java buffer\n");
        // JNI_ABORT releases without copying back, and the single entry shows that only the array
        // actually held was released.
        EXPECT_EQ(CriticalRegionWatch::modes, std::vector<jint>{JNI_ABORT});
        EXPECT_EQ(CriticalRegionWatch::callsInside, 0);
        EXPECT_EQ(CriticalRegionWatch::depth, 0);
    }
    // Checked after both refused calls: a construction that ran would have left 5 here.
    EXPECT_EQ(contents(sa), std::vector<float>{3});
    EXPECT_EQ(vexorLinalgStatus, LINALG_BINDING_ERROR);
    EXPECT_FALSE(env->ExceptionCheck());
    {
        // Successful calls: a transfer into an array and a construction into arrays and a table.
        CriticalRegionWatch watch(env);
        // The table stands in for `sc`. It is not a primitive array, so it adds no hold.
        jobject table = tableOf({vexortest::newPointer(env)});
        EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(watch.get(), nullptr, 1, 4, device,
                                                                           1, arrayPointer(floats({0})), 1),
                  0);
        srotg(watch.get(), arrayPointer(floats({3})), arrayPointer(floats({4})), table,
              arrayPointer(floats({0})));
        // One hold for the transfer's destination and three for `sa`, `sb` and `ss`.
        EXPECT_EQ(CriticalRegionWatch::holds, 4);
        EXPECT_EQ(CriticalRegionWatch::callsInside, 0);
        // Every hold was matched by a release, on the successful path as on the refused one.
        EXPECT_EQ(CriticalRegionWatch::depth, 0);
    }
}

}  // namespace
