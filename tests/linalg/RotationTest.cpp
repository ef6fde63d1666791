// The rotations whose scalars live in host memory: the modified rotations with their Java
// arrays (length checks, the pending status word, release modes) and the rotation
// constructions, whose Pointers may designate Java arrays.
#include <cublas.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "JniCore.hpp"
#include "LinalgFixture.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

using vexortest::StdoutCapture;

namespace {

// Exercises the rotations on two small device blocks, x and y, and on Java arrays, and compares
// the results with direct CUBLAS calls or worked values. The length tests run a table of faulty
// calls and check that nothing but the log and the status word changed. The release tests pass the
// binding a JNI environment that records how arrays are obtained and given back, while the
// construction tests pass Pointers to array-backed buffers. Errors end up in vexorLinalgStatus,
// which tests read directly when it must stay set and through errorQuery when it should be
// cleared.
class RotationTest : public LinalgTest {
public:
    jobject x = nullptr;
    jobject y = nullptr;

    void SetUp() override {
        LinalgTest::SetUp();
        ASSERT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(env, nullptr), 0);
        x = vexortest::newPointer(env);
        y = vexortest::newPointer(env);
        // Four elements of 8 bytes make 32 bytes, room for eight floats or four doubles, so the
        // same blocks serve the single and the double rotations.
        ASSERT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasAllocNative(env, nullptr, 4, 8, x), 0);
        ASSERT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasAllocNative(env, nullptr, 4, 8, y), 0);
        float* fx = static_cast<float*>(getNativePointer(env, x));
        float* fy = static_cast<float*>(getNativePointer(env, y));
        for (int i = 0; i < 4; ++i) {
            fx[i] = static_cast<float>(i + 1);
            fy[i] = static_cast<float>(10 * (i + 1));
        }
    }
    void TearDown() override {
        Java_vexor_vexorlinalg_VexorLinalg_cublasFreeNative(env, nullptr, x);
        Java_vexor_vexorlinalg_VexorLinalg_cublasFreeNative(env, nullptr, y);
        // Reading CUBLAS's own error also resets it, so an error left by this test or by the frees
        // above does not show up in the next one. The binding's status word is reset in SetUp
        // instead.
        cublasGetError();
        LinalgTest::TearDown();
    }

    // Returns a copy, so a snapshot taken before a call stays valid for comparison afterwards. The
    // device address is read directly by the host, as in SetUp, and n may be at most 8 for the
    // 32-byte blocks.
    std::vector<float> deviceFloats(jobject p, int n) {
        float* values = static_cast<float*>(getNativePointer(env, p));
        return std::vector<float>(values, values + n);
    }
    jint errorQuery() { return Java_vexor_vexorlinalg_VexorLinalg_cublasGetErrorNative(env, nullptr); }
};

// ---- modified rotations: arrays of the wrong length ------------------------------------------

// Calls an entry point with one array of the wrong length (the others right) and gives a
// check that every Java array still holds what it held.
using LengthCall = std::function<std::function<bool()>(RotationTest&, JNIEnv*, jobject x, jobject y)>;

// The expected and actual lengths are the two numbers of the log line; the label only identifies
// the row when a check fails.
struct LengthCase {
    const char* what;
    int expected;
    int actual;
    LengthCall call;
};

// Rows create their Java arrays only when called, so the local references belong to the test that
// runs the row.
std::vector<LengthCase> lengthCases() {
    auto srotm = [](int length) {
        // The length is captured by value because this lambda outlives the call that made it. The
        // check returned below holds the fixture by reference, so it must run within the same
        // test.
        return [length](RotationTest& t, JNIEnv* env, jobject x, jobject y) -> std::function<bool()> {
            jfloatArray sparam = t.floats(std::vector<float>(static_cast<size_t>(length), 0.5f));
            Java_vexor_vexorlinalg_VexorLinalg_cublasSrotmNative(env, nullptr, 4, x, 1, y, 1, sparam);
            return [&t, sparam, length] { return t.contents(sparam) == std::vector<float>(length, 0.5f); };
        };
    };
    // Rows with 4 and with 6 elements show that the length must match exactly: a longer array is
    // refused just like a shorter one.
    return {
        {"Srotm sparam of 4", 5, 4, srotm(4)},
        {"Srotm sparam of 6", 5, 6, srotm(6)},
        {"Drotm empty sparam", 5, 0,
         [](RotationTest& t, JNIEnv* env, jobject x, jobject y) -> std::function<bool()> {
             jdoubleArray sparam = t.doubles({});
             Java_vexor_vexorlinalg_VexorLinalg_cublasDrotmNative(env, nullptr, 2, x, 1, y, 1, sparam);
             // An empty array holds no element that could have changed.
             return [] { return true; };
         }},
        {"Srotmg sx1 of 2", 1, 2,
         [](RotationTest& t, JNIEnv* env, jobject, jobject) -> std::function<bool()> {
             // Only sx1 has the wrong length. A construction that ran would overwrite its scalars,
             // so all four arrays are compared with their starting values.
             jfloatArray sd1 = t.floats({2}), sd2 = t.floats({3}), sx1 = t.floats({4, 5});
             jfloatArray sparam = t.floats({1, 1, 1, 1, 1});
             Java_vexor_vexorlinalg_VexorLinalg_cublasSrotmgNative(env, nullptr, sd1, sd2, sx1, 6, sparam);
             return [&t, sd1, sd2, sx1, sparam] {
                 return t.contents(sd1) == std::vector<float>{2} &&
                        t.contents(sd2) == std::vector<float>{3} &&
                        t.contents(sx1) == std::vector<float>{4, 5} &&
                        t.contents(sparam) == std::vector<float>(5, 1);
             };
         }},
        {"Drotmg sparam of 6", 5, 6,
         [](RotationTest& t, JNIEnv* env, jobject, jobject) -> std::function<bool()> {
             // The faulty array is the last one here, so sd1 still holding 2 shows that nothing is
             // written before all lengths have been checked.
             jdoubleArray sd1 = t.doubles({2}), sparam = t.doubles(std::vector<double>(6, 0.25));
             Java_vexor_vexorlinalg_VexorLinalg_cublasDrotmgNative(env, nullptr, sd1, t.doubles({3}),
                                                                   t.doubles({4}), 6, sparam);
             return [&t, sd1, sparam] {
                 return t.contents(sd1) == std::vector<double>{2} &&
                        t.contents(sparam) == std::vector<double>(6, 0.25);
             };
         }},
    };
}

class RotationLengths : public RotationTest, public ::testing::WithParamInterface<int> {};

TEST_P(RotationLengths, WrongLengthIsLoggedAndLeftInTheStatusWordWithoutACall) {
    // Copied, not bound by reference, because the vector returned by lengthCases() is gone at the
    // end of this statement.
    const LengthCase c = lengthCases().at(static_cast<size_t>(GetParam()));
    std::vector<float> xBefore = deviceFloats(x, 8), yBefore = deviceFloats(y, 8);
    Logger::setLogLevel(LEVEL_CALLS);
    StdoutCapture out;
    std::function<bool()> javaArraysUnchanged = c.call(*this, env, x, y);
    char line[96];
    std::snprintf(line, sizeof line, "Expected an array size of %d, but it has a size of %d\n", c.expected,
                  c.actual);
    EXPECT_EQ(out.text(), line) << c.what;  // and no trace line
    // A wrong length raises no Java exception, unlike a null device Pointer in the allocation
    // calls; the caller learns of it from the status word.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(vexorLinalgStatus, LINALG_BINDING_ERROR);
    EXPECT_EQ(deviceFloats(x, 8), xBefore);
    EXPECT_EQ(deviceFloats(y, 8), yBefore);
    EXPECT_TRUE(javaArraysUnchanged()) << c.what;
    EXPECT_EQ(errorQuery(), LINALG_BINDING_ERROR);
    EXPECT_EQ(errorQuery(), 0);
}

// The range gives indexes 0 to 4, one for each row of lengthCases(). A row added there does not
// run until the end is raised, and a row removed makes at() throw.
INSTANTIATE_TEST_SUITE_P(Cases, RotationLengths, ::testing::Range(0, 5));

TEST_F(RotationTest, SuccessfulCallLeavesAnEarlierBindingErrorPending) {
    // Rotations that succeed must not reset the word, so an error from an earlier call can still
    // be queried after later calls have gone through.
    vexorLinalgStatus = LINALG_BINDING_ERROR;
    // Flag -1 takes the full matrix from the array, here h11 = 1, h21 = 0, h12 = 0 and h22 = 1:
    // the identity, a valid call that changes no values.
    Java_vexor_vexorlinalg_VexorLinalg_cublasSrotmNative(env, nullptr, 4, x, 1, y, 1,
                                                         floats({-1, 1, 0, 0, 1}));
    Java_vexor_vexorlinalg_VexorLinalg_cublasSrotmgNative(env, nullptr, floats({1}), floats({1}), floats({1}),
                                                          1, floats({0, 0, 0, 0, 0}));
    EXPECT_EQ(errorQuery(), LINALG_BINDING_ERROR);
}

// ---- modified rotations: obtaining and giving back ---------------------------------------------

// Records each array obtained and given back, in order, and can refuse one.
struct ArrayRecorder {
    // Static because the replacement JNI functions are plain function pointers and cannot capture
    // an instance. Only one recorder can therefore be in use at a time, and the constructor resets
    // all of this state.
    static std::vector<std::string> events;
    static std::map<jobject, std::string> names;
    static int refuse;  // the n-th GetFloatArrayElements (1-based) gives null; 0: none
    static int gets;
    vexortest::FakeEnv fake;

    ArrayRecorder(JNIEnv* env, std::map<jobject, std::string> arrays, int refuseGet = 0) : fake(env) {
        events.clear();
        names = std::move(arrays);
        refuse = refuseGet;
        gets = 0;
        fake.table.GetFloatArrayElements = [](JNIEnv* e, jfloatArray a, jboolean* copy) -> jfloat* {
            // Counting starts at 1, so a refuse value of 0 never matches. The refused request
            // returns before it is recorded and leaves no event.
            if (++gets == refuse) return nullptr;
            events.push_back("get " + nameOf(e, a));
            return vexortest::FakeEnv::real->GetFloatArrayElements(e, a, copy);
        };
        fake.table.ReleaseFloatArrayElements = [](JNIEnv* e, jfloatArray a, jfloat* elements, jint mode) {
            // Mode 0 copies the elements back and frees the buffer, JNI_ABORT frees it without
            // copying, and any other mode, such as JNI_COMMIT, shows up as "?".
            events.push_back("release " + nameOf(e, a) +
                             (mode == JNI_ABORT ? " abort"
                              : mode == 0       ? " 0"
                                                : " ?"));
            vexortest::FakeEnv::real->ReleaseFloatArrayElements(e, a, elements, mode);
        };
    }
    static std::string nameOf(JNIEnv* e, jobject array) {
        // Two references to one array can be different handles, so the map is searched with
        // IsSameObject instead of by key.
        for (auto& [object, name] : names) {
            if (vexortest::FakeEnv::real->IsSameObject(e, object, array)) return name;
        }
        return "?";
    }
};
std::vector<std::string> ArrayRecorder::events;
std::map<jobject, std::string> ArrayRecorder::names;
int ArrayRecorder::refuse = 0;
int ArrayRecorder::gets = 0;

TEST_F(RotationTest, ConstructionWritesCublasResultsBackAndReleasesParametersFirst) {
    jfloatArray sd1 = floats({2}), sd2 = floats({3}), sx1 = floats({4}), sparam = floats({9, 9, 9, 9, 9});
    // The same inputs go straight to CUBLAS, and its results serve as the expected values. y1 is
    // an input only, which is why the binding takes it as a plain number and no array stands for
    // it.
    float d1 = 2, d2 = 3, x1 = 4, y1 = 5, param[5] = {9, 9, 9, 9, 9};
    cublasSrotmg(&d1, &d2, &x1, &y1, param);
    ArrayRecorder recorder(env, {{sd1, "sd1"}, {sd2, "sd2"}, {sx1, "sx1"}, {sparam, "sparam"}});
    Java_vexor_vexorlinalg_VexorLinalg_cublasSrotmgNative(recorder.fake.get(), nullptr, sd1, sd2, sx1, 5,
                                                          sparam);
    // sparam is obtained last but given back first; the scalars follow in the order they were
    // obtained. Every release uses mode 0, because the construction writes to all four arrays and
    // an abort could lose the results.
    EXPECT_EQ(ArrayRecorder::events,
              (std::vector<std::string>{"get sd1", "get sd2", "get sx1", "get sparam", "release sparam 0",
                                        "release sd1 0", "release sd2 0", "release sx1 0"}));
    EXPECT_EQ(contents(sd1), std::vector<float>{d1});
    EXPECT_EQ(contents(sd2), std::vector<float>{d2});
    EXPECT_EQ(contents(sx1), std::vector<float>{x1});
    EXPECT_EQ(contents(sparam), std::vector<float>(param, param + 5));
    EXPECT_EQ(vexorLinalgStatus, 0);
}

TEST_F(RotationTest, ApplyDiscardsItsParameterArray) {
    jfloatArray sparam = floats({-1, 2, 0, 0, 3});  // x := 2x, y := 3y
    ArrayRecorder recorder(env, {{sparam, "sparam"}});
    // Two elements with strides 1 and 2: x[0] and x[1] go from 1, 2 to 2, 4, while y[0] and y[2]
    // go from 10, 30 to 30, 90. The 20 and 40 in between are skipped.
    Java_vexor_vexorlinalg_VexorLinalg_cublasSrotmNative(recorder.fake.get(), nullptr, 2, x, 1, y, 2, sparam);
    // Applying a rotation only reads its parameters, so there is nothing to copy back.
    EXPECT_EQ(ArrayRecorder::events, (std::vector<std::string>{"get sparam", "release sparam abort"}));
    EXPECT_EQ(deviceFloats(x, 4), (std::vector<float>{2, 4, 3, 4}));
    EXPECT_EQ(deviceFloats(y, 4), (std::vector<float>{30, 20, 90, 40}));
}

TEST_F(RotationTest, ElementsTheVmCannotProvideEndTheCallAndEarlierArraysGoBackUnchanged) {
    jfloatArray sd1 = floats({2}), sd2 = floats({3}), sx1 = floats({4}), sparam = floats({1, 1, 1, 1, 1});
    // The 4 refuses the fourth request, the one for sparam, at a point where three arrays are
    // already held.
    ArrayRecorder recorder(env, {{sd1, "sd1"}, {sd2, "sd2"}, {sx1, "sx1"}, {sparam, "sparam"}}, 4);
    Logger::setLogLevel(LEVEL_CALLS);
    StdoutCapture out;
    Java_vexor_vexorlinalg_VexorLinalg_cublasSrotmgNative(recorder.fake.get(), nullptr, sd1, sd2, sx1, 5,
                                                          sparam);
    EXPECT_EQ(out.text(), "Out of memory while obtaining array elements\n");
    // Each array already obtained must be given back, or its elements would stay allocated or
    // pinned. Abort is used because nothing was computed, and sparam has no release because it was
    // never obtained.
    EXPECT_EQ(ArrayRecorder::events,
              (std::vector<std::string>{"get sd1", "get sd2", "get sx1", "release sd1 abort",
                                        "release sd2 abort", "release sx1 abort"}));
    EXPECT_EQ(vexorLinalgStatus, LINALG_BINDING_ERROR);
    EXPECT_EQ(contents(sd1), std::vector<float>{2});
}

// ---- rotation constructions with host scalars ------------------------------------------------------

TEST_F(RotationTest, ConstructionScalarsInJavaArraysReceiveTheResults) {
    // Single: three in Java arrays, one at a native address.
    jfloatArray sa = floats({3}), sb = floats({4}), sc = floats({0});
    // The device block of x doubles as a plain native address for the fourth scalar, so one call
    // mixes Pointers to Java buffers with a Pointer to native memory.
    float* ss = static_cast<float*>(getNativePointer(env, x));
    float a = 3, b = 4, c = 0, s = 0;
    cublasSrotg(&a, &b, &c, &s);
    Java_vexor_vexorlinalg_VexorLinalg_cublasSrotgNative(env, nullptr, arrayPointer(sa), arrayPointer(sb),
                                                         arrayPointer(sc), x);
    EXPECT_EQ(contents(sa), std::vector<float>{a});
    EXPECT_EQ(contents(sb), std::vector<float>{b});
    EXPECT_EQ(contents(sc), std::vector<float>{c});
    EXPECT_EQ(*ss, s);

    jdoubleArray da = doubles({1}), db = doubles({-2}), dc = doubles({0}), ds = doubles({0});
    double ea = 1, eb = -2, ec = 0, es = 0;
    cublasDrotg(&ea, &eb, &ec, &es);
    Java_vexor_vexorlinalg_VexorLinalg_cublasDrotgNative(env, nullptr, arrayPointer(da), arrayPointer(db),
                                                         arrayPointer(dc), arrayPointer(ds));
    EXPECT_EQ(contents(da), std::vector<double>{ea});
    EXPECT_EQ(contents(db), std::vector<double>{eb});
    EXPECT_EQ(contents(dc), std::vector<double>{ec});
    EXPECT_EQ(contents(ds), std::vector<double>{es});

    // Complex values take two floats, real part first, while the cosine is real and takes one;
    // hence arrays of length 2, 1 and 2.
    jfloatArray ca = floats({1, 2}), csc = floats({0}), ccs = floats({0, 0});
    cuComplex pa{1, 2}, pcs{0, 0};
    float psc = 0;
    cublasCrotg(&pa, cuComplex{3, -1}, &psc, &pcs);
    // CUBLAS takes this operand by value, so it travels as a Java object whose fields are read,
    // here 3 - i, and not as a Pointer to memory.
    jobject cb = vexortest::newObject(env, "vexor/vexorlinalg/cuComplex");
    env->SetFloatField(cb, env->GetFieldID(env->GetObjectClass(cb), "x", "F"), 3);
    env->SetFloatField(cb, env->GetFieldID(env->GetObjectClass(cb), "y", "F"), -1);
    Java_vexor_vexorlinalg_VexorLinalg_cublasCrotgNative(env, nullptr, arrayPointer(ca), cb, arrayPointer(csc),
                                                         arrayPointer(ccs));
    EXPECT_EQ(contents(ca), (std::vector<float>{pa.x, pa.y}));
    EXPECT_EQ(contents(csc), std::vector<float>{psc});
    EXPECT_EQ(contents(ccs), (std::vector<float>{pcs.x, pcs.y}));
    // Covers the direct calls and the binding's calls alike, since CUBLAS keeps an error until it
    // is queried.
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

TEST_F(RotationTest, ConstructionScalarWithoutUsableHostMemoryIsRefusedBeforeTheCall) {
    jfloatArray sa = floats({3}), sb = floats({4}), sc = floats({7}), empty = floats({});
    StdoutCapture out;
    Java_vexor_vexorlinalg_VexorLinalg_cublasSrotgNative(env, nullptr, arrayPointer(sa), arrayPointer(sb),
                                                         arrayPointer(sc), arrayPointer(empty));
    // A float needs 4 bytes and the empty array offers 0. Although ss is the last parameter, sa
    // and sc keep their 3 and 7, so the check comes before CUBLAS writes anything.
    EXPECT_EQ(out.text(), "Parameter 'ss' of cublasSrotg needs 4 bytes of host memory but has 0\n");
    EXPECT_EQ(vexorLinalgStatus, LINALG_BINDING_ERROR);
    EXPECT_EQ(contents(sa), std::vector<float>{3});
    EXPECT_EQ(contents(sc), std::vector<float>{7});
    // Reset by hand so that the next check can only be met by the second refusal.
    vexorLinalgStatus = 0;
    // A Pointer that designates nothing at all.
    Java_vexor_vexorlinalg_VexorLinalg_cublasSrotgNative(env, nullptr, vexortest::newPointer(env),
                                                         arrayPointer(sb), arrayPointer(sc), x);
    EXPECT_EQ(vexorLinalgStatus, LINALG_BINDING_ERROR);
    EXPECT_EQ(contents(sb), std::vector<float>{4});
    // The Pointer object itself exists and merely designates no memory, so the refusal goes
    // through the status word and not through an exception.
    EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace
