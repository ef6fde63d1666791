// Shared declarations of the BLAS binding's sources.
#ifndef VEXOR_LINALG_HPP
#define VEXOR_LINALG_HPP

#include <jni.h>

#include <cstdint>

#include "vexor_vexorlinalg_VexorLinalg.h"

// The binding's own status: a null parameter, or host memory that could not be used. The
// value is the Java class's constant.
constexpr jint LINALG_BINDING_ERROR = vexor_vexorlinalg_VexorLinalg_LINALG_BINDING_ERROR;

// A status the Java side has not collected yet through the error query. Kept per thread,
// so that what one Java thread records is what the same thread's error query reports.
extern thread_local int32_t vexorLinalgStatus;

extern jfieldID cuComplex_x;
extern jfieldID cuComplex_y;
extern jfieldID cuDoubleComplex_x;
extern jfieldID cuDoubleComplex_y;

#endif
