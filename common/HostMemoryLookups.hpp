// The load-time lookups of the Pointer fields and Buffer methods that host memory lending
// reads, for the libraries that lend host memory.
#ifndef VEXOR_HOSTMEMORYLOOKUPS_HPP
#define VEXOR_HOSTMEMORYLOOKUPS_HPP

#include "JniCore.hpp"

// nativePointer, buffer, pointers, byteOffset of vexor/Pointer, in this order.
extern const MemberLookup pointerMembers[4];
// isDirect, hasArray, array of java/nio/Buffer, in this order.
extern const MemberLookup bufferMembers[3];

#endif
