// Shared declarations of the BLAS binding's sources.
#ifndef VEXOR_LINALG_HPP
#define VEXOR_LINALG_HPP

#include <jni.h>

#include <cstdint>

// The binding's own status: a null parameter, or a Java array that could not be used.
constexpr jint LINALG_BINDING_ERROR = 0x10000001;

// A status the Java side has not collected yet through the error query. Kept per thread,
// so that what one Java thread records is what the same thread's error query reports.
extern thread_local int32_t vexorLinalgStatus;

extern jfieldID cuComplex_x;
extern jfieldID cuComplex_y;
extern jfieldID cuDoubleComplex_x;
extern jfieldID cuDoubleComplex_y;

#endif
