/* The FFT-on-device interface that VexorSpectral calls, as implemented by our CPU stand-in
   (libcufftemu). Row-major data, nx the slowest dimension; transforms are unnormalised. */
#ifndef VEXOR_EMU_CUFFT_H
#define VEXOR_EMU_CUFFT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Runs one- to three-dimensional Fourier transforms on device data. A plan call fixes sizes and
   type and yields a handle, which the exec call for that type can use repeatedly until
   cufftDestroy ends it. */
typedef int cufftResult;
#define CUFFT_SUCCESS 0
#define CUFFT_INVALID_PLAN 1
#define CUFFT_ALLOC_FAILED 2
#define CUFFT_INVALID_TYPE 3
#define CUFFT_INVALID_VALUE 4
#define CUFFT_INTERNAL_ERROR 5
#define CUFFT_EXEC_FAILED 6
#define CUFFT_SETUP_FAILED 7
#define CUFFT_INVALID_SIZE 8

typedef int cufftHandle;

typedef int cufftType;
#define CUFFT_R2C 0x2a
#define CUFFT_C2R 0x2c
#define CUFFT_C2C 0x29
#define CUFFT_D2Z 0x6a
#define CUFFT_Z2D 0x6c
#define CUFFT_Z2Z 0x69

/* The sign of the exponent, chosen per call for complex-to-complex transforms only; the real ones
   imply it by type. Forward then inverse with nx = 8 returns the input times 8. */
#define CUFFT_FORWARD (-1)
#define CUFFT_INVERSE 1

typedef float cufftReal;
typedef double cufftDoubleReal;
typedef struct { float x, y; } cufftComplex;
typedef struct { double x, y; } cufftDoubleComplex;

cufftResult cufftPlan1d(cufftHandle* plan, int nx, cufftType type, int batch);
cufftResult cufftPlan2d(cufftHandle* plan, int nx, int ny, cufftType type);
cufftResult cufftPlan3d(cufftHandle* plan, int nx, int ny, int nz, cufftType type);
cufftResult cufftDestroy(cufftHandle plan);
cufftResult cufftExecC2C(cufftHandle plan, cufftComplex* idata, cufftComplex* odata, int direction);
/* A real input has a symmetric spectrum, so only n / 2 + 1 values are written along the last
   dimension: 4 by 6 reals give 4 * 4 = 16 complex values. */
cufftResult cufftExecR2C(cufftHandle plan, cufftReal* idata, cufftComplex* odata);
cufftResult cufftExecC2R(cufftHandle plan, cufftComplex* idata, cufftReal* odata);
cufftResult cufftExecZ2Z(cufftHandle plan, cufftDoubleComplex* idata, cufftDoubleComplex* odata,
                         int direction);
cufftResult cufftExecD2Z(cufftHandle plan, cufftDoubleReal* idata, cufftDoubleComplex* odata);
cufftResult cufftExecZ2D(cufftHandle plan, cufftDoubleComplex* idata, cufftDoubleReal* odata);

#ifdef __cplusplus
}
#endif

#endif
