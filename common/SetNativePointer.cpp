// Writing a device address into a Java Pointer.
#include "Identifiers.hpp"
#include "JniCore.hpp"

void setNativePointer(JNIEnv* env, jobject pointer, jlong address) {
    if (pointer == nullptr) return;
    env->SetLongField(pointer, Pointer_nativePointer, address);
    env->SetLongField(pointer, Pointer_byteOffset, 0);
}
