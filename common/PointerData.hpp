// Lending the host memory a Java Pointer designates to one native call.
#ifndef VEXOR_POINTERDATA_HPP
#define VEXOR_POINTERDATA_HPP

#include <jni.h>

#include <cstdint>

enum HostMemoryKind : int32_t {
    NATIVE_ADDRESS = 0,  // the Pointer holds a native address; also "nothing obtained"
    POINTER_TABLE = 1,   // a heap table of the addresses of the Pointers in `pointers`
    DIRECT_BUFFER = 2,
    PINNED_ARRAY = 3,    // a heap buffer's array, held without a copy
    COPIED_ARRAY = 4,    // the same, held as a copy
};

struct PointerData {
    jobject object = nullptr;  // the Pointer, as passed
    jlong base = 0;            // start of the memory obtained
    jlong address = 0;         // base + byteOffset: what the library receives
    int32_t kind = NATIVE_ADDRESS;

    // Kept so that the array can be lent last and given back without calling into Java
    // while its elements are held.
    jarray array = nullptr;
    jlong byteOffset = 0;
    // Bytes that may be used from `base`, or -1 when unknown (a native address).
    jlong extent = -1;
};

// True when the record lends host memory (not the nothing-obtained state).
inline bool designatesHostMemory(const PointerData& data) {
    return data.kind != NATIVE_ADDRESS || data.base != 0;
}

// Resolves and lends in one go.
PointerData initPointerData(JNIEnv* env, jobject pointer);

// Everything but holding a buffer's array: all JNI and Java calls happen here. A record for
// an array is left in the nothing-obtained state with `array` set, for lendPointerData.
PointerData resolvePointerData(JNIEnv* env, jobject pointer);

// Holds the elements of a resolved array (GetPrimitiveArrayCritical), which opens a JNI
// critical region; does nothing for other records. After it, only the library call and
// log lines may run until the record is released.
void lendPointerData(JNIEnv* env, PointerData& data);

// Gives the memory back: arrays with the caller's mode (0, JNI_COMMIT or JNI_ABORT), tables
// written back into their Pointers (under every mode) and freed.
void releasePointerData(JNIEnv* env, PointerData& data, jint mode);

// Fails with a level-1 line when the memory is known and the `bytes` from `address` do not
// fit in it: "<parameter> of <function> needs N bytes of host memory but has M".
bool hostRangeFits(const PointerData& data, uint64_t bytes, const char* parameter,
                   const char* function);

// Caches the buffer and array classes whose element sizes give a lent memory's extent.
// Called at the end of JNI_OnLoad by the libraries that lend host memory.
bool initElementSizes(JNIEnv* env);

#endif
