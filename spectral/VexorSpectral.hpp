// Shared declarations of the FFT binding's source, for its native tests.
#ifndef VEXOR_SPECTRAL_HPP
#define VEXOR_SPECTRAL_HPP

#include <jni.h>

// Field `plan` (int) of vexor.vexorspectral.cufftHandle, filled by JNI_OnLoad.
extern jfieldID cufftHandle_plan;

// The transform kind to hand to CUFFT: one of the six kinds unchanged; any other value is
// logged at level 1 and replaced by C2C, so that the call goes on.
int getCufftType(int type);

#endif
