// Load-time lookups, exceptions and Pointer addresses: the base of the marshalling core.
#ifndef VEXOR_JNICORE_HPP
#define VEXOR_JNICORE_HPP

#include <jni.h>

#include <cstddef>
#include <cstdint>

#include "Identifiers.hpp"

constexpr jint VEXOR_JNI_VERSION = 0x00010004;

// Looks up one instance field (or method) identifier into `target`, null included; logs
// "Failed to access field '%s'" (or method) at level 1 and returns false when it is
// missing. The VM's NoSuchFieldError/NoSuchMethodError stays pending.
bool init(JNIEnv* env, jclass cls, jfieldID& target, const char* name, const char* signature);
bool init(JNIEnv* env, jclass cls, jmethodID& target, const char* name, const char* signature);

// Raises a new exception of the named class with the message, when the class is found.
// Returns with an exception pending in either case; callers return at once.
void ThrowByName(JNIEnv* env, const char* className, const char* message);

// The address a Pointer designates: nativePointer + byteOffset in native pointer
// arithmetic (modulo 2^32 on a 32-bit target). Null object: null address, no JNI call.
// Inline: every routine call resolves its pointers, and the call is cheap enough that an
// out-of-line call shows.
inline void* getNativePointer(JNIEnv* env, jobject pointer) {
    if (pointer == nullptr) return nullptr;
    jlong nativePointer = env->GetLongField(pointer, Pointer_nativePointer);
    jlong byteOffset = env->GetLongField(pointer, Pointer_byteOffset);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(nativePointer) +
                                   static_cast<uintptr_t>(byteOffset));
}

// Writes the value into nativePointer unchanged and 0 into byteOffset. Null: nothing.
void setNativePointer(JNIEnv* env, jobject pointer, jlong address);

// A native address widened into a Java long as the target's pointer width demands: sign
// extension of a 32-bit address, the address itself on 64 bits.
inline jlong addressToLong(const void* address) {
    return static_cast<jlong>(reinterpret_cast<intptr_t>(address));
}

// The native address formed by a Java long: its low 32 bits on a 32-bit target.
inline void* longToAddress(jlong value) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

// Looks up each class, then its members, in table order; the first failure logs
// "Failed to access class %s" (dotted name) or init's line and returns false.
bool lookupAll(JNIEnv* env, const ClassLookup* classes, std::size_t classCount);

// JNI_OnLoad's common course: a JNI 1.4 environment (refused: -1, no line), the start-up
// line "Initializing <library>", the lookups; the version on success, -1 otherwise.
jint onLoad(JavaVM* vm, const char* library, const ClassLookup* classes, std::size_t classCount,
            JNIEnv** envOut = nullptr);

// Raises java/lang/NullPointerException "Parameter '<name>' is null for <function>" and
// returns true when `object` is null.
bool isNullParameter(JNIEnv* env, jobject object, const char* name, const char* function);

// Keeps a pending exception aside for the JNI work of its scope, which may not run while
// one is pending, and raises it again afterwards.
class ExceptionAside {
public:
    explicit ExceptionAside(JNIEnv* env) : env_(env), pending_(env->ExceptionOccurred()) {
        if (pending_ != nullptr) env_->ExceptionClear();
    }
    ~ExceptionAside() {
        if (pending_ != nullptr) env_->Throw(pending_);
    }
    ExceptionAside(const ExceptionAside&) = delete;
    ExceptionAside& operator=(const ExceptionAside&) = delete;

private:
    JNIEnv* env_;
    jthrowable pending_;
};

#endif
