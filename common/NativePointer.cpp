// Reading the address a Java Pointer designates.
#include "Identifiers.hpp"
#include "JniCore.hpp"

void* getNativePointer(JNIEnv* env, jobject pointer) {
    if (pointer == nullptr) return nullptr;
    jlong nativePointer = env->GetLongField(pointer, Pointer_nativePointer);
    jlong byteOffset = env->GetLongField(pointer, Pointer_byteOffset);
    // Unsigned native-width arithmetic: wraps modulo 2^32 on a 32-bit target.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(nativePointer) +
                                   static_cast<uintptr_t>(byteOffset));
}
