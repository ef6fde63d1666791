/*
 * Defines lookup rows that tell lookupAll where to store each identifier.
 */
#include "HostMemoryLookups.hpp"

#include "Identifiers.hpp"

// The last two columns choose the lookup: a non-null field target means GetFieldID, otherwise the
// method target is used.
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
