// Native-test support: one JVM per test process, stdout capture, and JNI environments with
// a copied function table whose entries a test may replace.
#ifndef VEXOR_TEST_JVM_HPP
#define VEXOR_TEST_JVM_HPP

#include <jni.h>

#include <string>

namespace vexortest {

// The process's JVM (created on first use, with vexor.jar on the class path) and the
// calling thread's environment.
JavaVM* vm();
JNIEnv* env();

// Everything written to file descriptor 1 between construction and text().
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    std::string text();  // stops the capture (once) and returns what was written

private:
    int saved_ = -1;
    int file_ = -1;
    std::string text_;
    bool done_ = false;
};

// A copy of the thread's JNI function table with entries a test replaces. get() installs
// it into the thread's own JNIEnv (the VM finds its thread from the env's address, so a
// separate env would not do) until the FakeEnv goes; replaced entries call the VM's own
// functions through `real`.
struct FakeEnv {
    JNINativeInterface_ table;
    static const JNINativeInterface_* real;
    explicit FakeEnv(JNIEnv* env);
    ~FakeEnv();
    FakeEnv(const FakeEnv&) = delete;
    FakeEnv& operator=(const FakeEnv&) = delete;
    JNIEnv* get();

private:
    JNIEnv* env_;
    const JNINativeInterface_* saved_;
};

// A JavaVM whose GetEnv is replaced, handing out `envToHand` (or refusing with `refuse`).
struct FakeVm {
    JNIInvokeInterface_ table;
    JavaVM_ vm;
    static JNIEnv* envToHand;
    static jint result;
    explicit FakeVm(JNIEnv* hand, jint getEnvResult = JNI_OK);
    JavaVM* get() { return &vm; }
};

// Raised exception's class name and message, cleared; empty when none is pending.
struct PendingException {
    std::string className;
    std::string message;
};
PendingException takeException(JNIEnv* env);

// Helpers to build Java objects used by the tests.
jobject newObject(JNIEnv* env, const char* className);
jobject newPointer(JNIEnv* env, jlong nativePointer = 0, jlong byteOffset = 0);
void setLongField(JNIEnv* env, jobject object, const char* name, jlong value);
jlong getLongField(JNIEnv* env, jobject object, const char* name);
void setObjectField(JNIEnv* env, jobject object, const char* name, const char* signature, jobject value);

}  // namespace vexortest

#endif
