#include "Jvm.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace vexortest {

JavaVM* vm() {
    static JavaVM* instance = [] {
        static std::string classPath = std::string("-Djava.class.path=") + VEXOR_TEST_CLASSPATH;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xss8m"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            std::fprintf(stderr, "cannot create the JVM\n");
            std::abort();
        }
        return created;
    }();
    return instance;
}

JNIEnv* env() {
    JNIEnv* result = nullptr;
    if (vm()->GetEnv(reinterpret_cast<void**>(&result), JNI_VERSION_1_8) != JNI_OK) {
        vm()->AttachCurrentThread(reinterpret_cast<void**>(&result), nullptr);
    }
    return result;
}

StdoutCapture::StdoutCapture() {
    std::fflush(stdout);
    char path[] = "/tmp/vexor-stdout-XXXXXX";
    file_ = mkstemp(path);
    unlink(path);
    saved_ = dup(1);
    dup2(file_, 1);
}

StdoutCapture::~StdoutCapture() { text(); }

std::string StdoutCapture::text() {
    if (done_) return text_;
    done_ = true;
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    lseek(file_, 0, SEEK_SET);
    char chunk[4096];
    ssize_t got;
    while ((got = read(file_, chunk, sizeof chunk)) > 0) text_.append(chunk, static_cast<size_t>(got));
    close(file_);
    return text_;
}

const JNINativeInterface_* FakeEnv::real = nullptr;

FakeEnv::FakeEnv(JNIEnv* env) : table(*env->functions), env_(env), saved_(env->functions) { real = saved_; }

FakeEnv::~FakeEnv() { env_->functions = saved_; }

JNIEnv* FakeEnv::get() {
    env_->functions = &table;
    return env_;
}

JNIEnv* FakeVm::envToHand = nullptr;
jint FakeVm::result = JNI_OK;

FakeVm::FakeVm(JNIEnv* hand, jint getEnvResult) : table(*vexortest::vm()->functions) {
    envToHand = hand;
    result = getEnvResult;
    table.GetEnv = [](JavaVM*, void** penv, jint) -> jint {
        if (result != JNI_OK) return result;
        *penv = envToHand;
        return JNI_OK;
    };
    vm.functions = &table;
}

PendingException takeException(JNIEnv* env) {
    PendingException result;
    jthrowable thrown = env->ExceptionOccurred();
    if (thrown == nullptr) return result;
    env->ExceptionClear();
    jclass cls = env->GetObjectClass(thrown);
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    auto name = static_cast<jstring>(env->CallObjectMethod(cls, getName));
    const char* chars = env->GetStringUTFChars(name, nullptr);
    result.className = chars;
    env->ReleaseStringUTFChars(name, chars);
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID getMessage = env->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;");
    auto message = static_cast<jstring>(env->CallObjectMethod(thrown, getMessage));
    if (message != nullptr) {
        chars = env->GetStringUTFChars(message, nullptr);
        result.message = chars;
        env->ReleaseStringUTFChars(message, chars);
    }
    return result;
}

jobject newObject(JNIEnv* env, const char* className) {
    jclass cls = env->FindClass(className);
    if (cls == nullptr) throw std::runtime_error(std::string("no class ") + className);
    return env->AllocObject(cls);
}

jobject newPointer(JNIEnv* env, jlong nativePointer, jlong byteOffset) {
    jobject pointer = newObject(env, "vexor/Pointer");
    setLongField(env, pointer, "nativePointer", nativePointer);
    setLongField(env, pointer, "byteOffset", byteOffset);
    return pointer;
}

void setLongField(JNIEnv* env, jobject object, const char* name, jlong value) {
    jclass cls = env->GetObjectClass(object);
    env->SetLongField(object, env->GetFieldID(cls, name, "J"), value);
}

jlong getLongField(JNIEnv* env, jobject object, const char* name) {
    jclass cls = env->GetObjectClass(object);
    return env->GetLongField(object, env->GetFieldID(cls, name, "J"));
}

void setObjectField(JNIEnv* env, jobject object, const char* name, const char* signature, jobject value) {
    jclass cls = env->GetObjectClass(object);
    env->SetObjectField(object, env->GetFieldID(cls, name, signature), value);
}

}  // namespace vexortest
