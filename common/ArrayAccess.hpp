// Checked access to the elements of Java float and double arrays: the length must be the
// one the native call needs. A refusal is logged, not raised; the caller records it where
// its binding keeps such failures (the BLAS binding, in its pending status word).
#ifndef VEXOR_ARRAYACCESS_HPP
#define VEXOR_ARRAYACCESS_HPP

#include <jni.h>

// Obtains the elements of a non-null array of exactly `expected` elements into `elements`.
// A wrong length ("Expected an array size of %d, but it has a size of %d") or elements the VM
// cannot provide ("Out of memory while obtaining array elements") logs at level 1 and gives
// false. The caller gives the elements back with Release<Type>ArrayElements.
bool getArrayElements(JNIEnv* env, jfloatArray array, jfloat*& elements, int expected);
bool getDoubleArrayElements(JNIEnv* env, jdoubleArray array, jdouble*& elements, int expected);

#endif
