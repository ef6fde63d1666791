// Lending the host memory a Java Pointer designates to one native call.
#ifndef VEXOR_POINTERDATA_HPP
#define VEXOR_POINTERDATA_HPP

#include <jni.h>

#include <cstddef>
#include <cstdint>

#include "Identifiers.hpp"

enum HostMemoryKind : int32_t {
    NATIVE_ADDRESS = 0,  // the Pointer holds a native address; also "nothing obtained"
    POINTER_TABLE = 1,   // a heap table of the addresses of the Pointers in `pointers`
    DIRECT_BUFFER = 2,
    PINNED_ARRAY = 3,    // a heap buffer's array, held without a copy
    COPIED_ARRAY = 4,    // the same, held as a copy
};

// Whether the native call only reads the host memory or also writes it.
enum class HostAccess { READ, WRITE };

struct PointerData {
    jobject object = nullptr;  // the Pointer, as passed
    jlong base = 0;            // start of the memory obtained
    jlong address = 0;         // base + byteOffset: what the library receives
    int32_t kind = NATIVE_ADDRESS;

    // Kept so that the array can be lent last and given back without calling into Java
    // while its elements are held. Null in a record that shares another's elements.
    jarray array = nullptr;
    // The Pointers a table was built from: the release writes back into these, and only these.
    jobjectArray pointers = nullptr;
    jlong byteOffset = 0;
    // Bytes that may be used from `base`, or -1 when unknown (a native address).
    jlong extent = -1;
    // A buffer that Java keeps read-only; asked only when the call writes the memory.
    bool readOnly = false;
};

// True when the record lends host memory (not the nothing-obtained state).
inline bool designatesHostMemory(const PointerData& data) {
    return data.kind != NATIVE_ADDRESS || data.base != 0;
}

// True for a resolved array whose elements lendPointerData has yet to hold.
inline bool awaitsLending(const PointerData& data) {
    return data.kind == NATIVE_ADDRESS && data.array != nullptr;
}

// True while the record holds array elements in a JNI critical region.
inline bool holdsArray(const PointerData& data) {
    return data.kind == PINNED_ARRAY || data.kind == COPIED_ARRAY;
}

// Resolves and lends in one go.
PointerData initPointerData(JNIEnv* env, jobject pointer);

// Everything but holding a buffer's array: all JNI and Java calls happen here. A record for
// an array is left in the nothing-obtained state with `array` set, for lendPointerData. For
// memory the call writes, a direct buffer's read-only flag is read too.
PointerData resolvePointerData(JNIEnv* env, jobject pointer, HostAccess access = HostAccess::READ);

// Holds the elements of a resolved array (GetPrimitiveArrayCritical), which opens a JNI
// critical region; does nothing for other records. After it, only the library call and
// log lines may run until the record is released.
void lendPointerData(JNIEnv* env, PointerData& data);

// Lends `sharer` the elements `owner` holds, for a second parameter on the same array: one
// hold per array, so that a VM that hands out copies hands out one. Its release gives
// nothing back; the owner's does.
void shareLentArray(const PointerData& owner, PointerData& sharer);

// Lends `sharer`, a table built from the same Pointer array as `owner`'s, the owner's table:
// frees its own, so that the library writes one table and one is written back. Its release
// gives nothing back; the owner's does.
void shareBuiltTable(JNIEnv* env, const PointerData& owner, PointerData& sharer);

// Gives the memory back: arrays with the caller's mode (0, JNI_COMMIT or JNI_ABORT), tables
// written back into their Pointers (under every mode) and freed.
void releasePointerData(JNIEnv* env, PointerData& data, jint mode);

// Fails with a level-1 line when the memory is known and the `bytes` from `address` do not
// fit in it: "<parameter> of <function> needs N bytes of host memory but has M".
bool hostRangeFits(const PointerData& data, uint64_t bytes, const char* parameter,
                   const char* function);

// Caches what the checks of lent memory need beyond the load-time lookups: the buffer and
// array classes whose element sizes give its extent, and Buffer.isReadOnly.
bool initHostMemoryChecks(JNIEnv* env);

// JNI_OnLoad of a library that lends host memory: onLoad's course (its `classes` include
// pointerMembers and bufferMembers), then initHostMemoryChecks; the version, or -1.
jint onLoadLendingHostMemory(JavaVM* vm, const char* library, const ClassLookup* classes, std::size_t classCount);

#endif
