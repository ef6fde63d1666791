// The field and method identifiers that the marshalling core reads. Each binding library
// defines those it uses in its own source and fills them once in its JNI_OnLoad, so every
// library has its own set.
#ifndef VEXOR_IDENTIFIERS_HPP
#define VEXOR_IDENTIFIERS_HPP

#include <jni.h>

extern jfieldID Pointer_nativePointer;
extern jfieldID Pointer_byteOffset;
extern jfieldID Pointer_buffer;
extern jfieldID Pointer_pointers;
extern jmethodID Buffer_isDirect;
extern jmethodID Buffer_hasArray;
extern jmethodID Buffer_array;

#endif
