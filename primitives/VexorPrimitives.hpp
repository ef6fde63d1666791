// Shared declarations of the CUDPP binding's sources.
#ifndef VEXOR_PRIMITIVES_HPP
#define VEXOR_PRIMITIVES_HPP

#include <cudpp.h>
#include <jni.h>

#include "vexor_vexorprimitives_VexorPrimitives.h"

// The binding's own result: a checked parameter was null, or the host memory of a sparse
// matrix could not be lent. The value is the Java class's constant.
constexpr jint PRIMITIVES_BINDING_ERROR = vexor_vexorprimitives_VexorPrimitives_PRIMITIVES_BINDING_ERROR;

extern jfieldID CUDPPConfiguration_algorithm;
extern jfieldID CUDPPConfiguration_op;
extern jfieldID CUDPPConfiguration_datatype;
extern jfieldID CUDPPConfiguration_options;
extern jfieldID CUDPPHandle_nativeID;

// CUDPP's configuration record from a Java CUDPPConfiguration (not null): the four int
// fields in order, each bit for bit; nothing is checked.
CUDPPConfiguration getCUDPPConfiguration(JNIEnv* env, jobject config);

#endif
