// The core's identifiers and their load-time lookup tables.
#include "Identifiers.hpp"

// Holds the identifiers, null until lookupAll writes them through the target pointers in the
// tables below. The marshalling code reads these variables directly, so a library must list the
// matching tables before it touches a Pointer or Buffer.
jfieldID Pointer_nativePointer = nullptr;
jfieldID Pointer_byteOffset = nullptr;
jfieldID Pointer_buffer = nullptr;
jfieldID Pointer_pointers = nullptr;
jmethodID Buffer_isDirect = nullptr;
jmethodID Buffer_hasArray = nullptr;
jmethodID Buffer_array = nullptr;

// These rows fill the same two variables as their counterparts in pointerMembers.
const MemberLookup pointerAddressMembers[2] = {
    {"nativePointer", "J", &Pointer_nativePointer, nullptr},
    {"byteOffset", "J", &Pointer_byteOffset, nullptr},
};

const MemberLookup pointerMembers[4] = {
    {"nativePointer", "J", &Pointer_nativePointer, nullptr},
    {"buffer", "Ljava/nio/Buffer;", &Pointer_buffer, nullptr},
    {"pointers", "[Lvexor/Pointer;", &Pointer_pointers, nullptr},
    {"byteOffset", "J", &Pointer_byteOffset, nullptr},
};

const MemberLookup bufferMembers[3] = {
    {"isDirect", "()Z", nullptr, &Buffer_isDirect},
    {"hasArray", "()Z", nullptr, &Buffer_hasArray},
    {"array", "()Ljava/lang/Object;", nullptr, &Buffer_array},
};
