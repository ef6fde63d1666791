// The field and method identifiers that the marshalling core reads, and the tables that look
// them up at load time. They are defined here, once; each binding library links its own copy
// of the core, so every library has its own set, filled once by its JNI_OnLoad from the
// tables it lists.
#ifndef VEXOR_IDENTIFIERS_HPP
#define VEXOR_IDENTIFIERS_HPP

#include <jni.h>

#include <cstddef>

extern jfieldID Pointer_nativePointer;
extern jfieldID Pointer_byteOffset;
extern jfieldID Pointer_buffer;
extern jfieldID Pointer_pointers;
extern jmethodID Buffer_isDirect;
extern jmethodID Buffer_hasArray;
extern jmethodID Buffer_array;

// One member of a class, looked up in table order at load time.
struct MemberLookup {
    const char* name;
    const char* signature;
    jfieldID* field;    // set for a field
    jmethodID* method;  // set for a method
};

// One class and its members.
struct ClassLookup {
    const char* name;  // slash form, as FindClass takes it
    const MemberLookup* members;
    std::size_t memberCount;
};

// vexor/Pointer's nativePointer and byteOffset, for a library that only reads addresses.
extern const MemberLookup pointerAddressMembers[2];
// nativePointer, buffer, pointers, byteOffset of vexor/Pointer, for a library that lends host
// memory.
extern const MemberLookup pointerMembers[4];
// isDirect, hasArray, array of java/nio/Buffer, for a library that lends host memory.
extern const MemberLookup bufferMembers[3];

#endif
