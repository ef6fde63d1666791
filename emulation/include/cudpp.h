/* The data-parallel primitives interface that VexorPrimitives calls, as implemented by our
   CPU stand-in (libcudppemu). Handles and sizes are size_t; device memory comes from the
   emulated device heap. */
#ifndef VEXOR_EMU_CUDPP_H
#define VEXOR_EMU_CUDPP_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Offers scans, compaction, sorting, random numbers and sparse matrix products on device arrays. A
   caller describes the work in a configuration, turns it into a plan handle, passes that handle to
   the matching operation and finally destroys it. Sparse products follow the same course with a
   matrix handle, which has its own create and destroy calls. */
typedef enum CUDPPResult {
    CUDPP_SUCCESS = 0,
    CUDPP_ERROR_INVALID_HANDLE = 1,
    CUDPP_ERROR_ILLEGAL_CONFIGURATION = 2,
    CUDPP_ERROR_UNKNOWN = 9999
} CUDPPResult;

typedef enum CUDPPAlgorithm {
    CUDPP_SCAN = 0,
    CUDPP_SEGMENTED_SCAN = 1,
    CUDPP_COMPACT = 2,
    CUDPP_REDUCE = 3,
    CUDPP_SORT_RADIX = 4,
    CUDPP_SPMVMULT = 5,
    CUDPP_RAND_MD5 = 6
} CUDPPAlgorithm;

typedef enum CUDPPOperator { CUDPP_ADD = 0, CUDPP_MULTIPLY = 1, CUDPP_MIN = 2, CUDPP_MAX = 3 } CUDPPOperator;

typedef enum CUDPPDatatype {
    CUDPP_CHAR = 0,
    CUDPP_UCHAR = 1,
    CUDPP_INT = 2,
    CUDPP_UINT = 3,
    CUDPP_FLOAT = 4
} CUDPPDatatype;

/* Each option is a separate bit, to be combined with |: forward and exclusive give 0x1 | 0x4 =
   0x5. The configuration keeps the result in an unsigned int because such a sum need not be an
   enumerator. */
typedef enum CUDPPOption {
    CUDPP_OPTION_FORWARD = 0x1,
    CUDPP_OPTION_BACKWARD = 0x2,
    CUDPP_OPTION_EXCLUSIVE = 0x4,
    CUDPP_OPTION_INCLUSIVE = 0x8,
    CUDPP_OPTION_CTA_LOCAL = 0x10,
    CUDPP_OPTION_KEYS_ONLY = 0x20,
    CUDPP_OPTION_KEY_VALUE_PAIRS = 0x40
} CUDPPOption;

typedef struct CUDPPConfiguration {
    CUDPPAlgorithm algorithm;
    CUDPPOperator op;
    CUDPPDatatype datatype;
    unsigned int options;
} CUDPPConfiguration;

/* Plans and sparse matrices share this integer type, so the compiler cannot catch one passed for
   the other. */
typedef size_t CUDPPHandle;
#define CUDPP_INVALID_HANDLE 0xC0DABAD1

CUDPPResult cudppPlan(CUDPPHandle* planHandle, CUDPPConfiguration config, size_t n, size_t rows,
                      size_t rowPitch);
CUDPPResult cudppDestroyPlan(CUDPPHandle plan);
/* For addition over {3, 1, 7}, an exclusive forward scan gives {0, 3, 4} and an inclusive one {3,
   4, 11}. */
CUDPPResult cudppScan(CUDPPHandle planHandle, void* d_out, const void* d_in, size_t numElements);
CUDPPResult cudppMultiScan(CUDPPHandle planHandle, void* d_out, const void* d_in,
                           size_t numElements, size_t numRows);
CUDPPResult cudppSegmentedScan(CUDPPHandle planHandle, void* d_out, const void* d_idata,
                               const unsigned int* d_iflags, size_t numElements);
CUDPPResult cudppCompact(CUDPPHandle planHandle, void* d_out, size_t* d_numValidElements,
                         const void* d_in, const unsigned int* d_isValid, size_t numElements);
/* Keys are sorted in place, and in a key-value sort the values move with them. */
CUDPPResult cudppSort(CUDPPHandle planHandle, void* d_keys, void* d_values, int keybits,
                      size_t numElements);
CUDPPResult cudppSparseMatrix(CUDPPHandle* sparseMatrixHandle, CUDPPConfiguration config,
                              size_t numNonZeroElements, size_t numRows, const void* A,
                              const unsigned int* h_rowIndices, const unsigned int* h_indices);
CUDPPResult cudppDestroySparseMatrix(CUDPPHandle sparseMatrixHandle);
CUDPPResult cudppSparseMatrixVectorMultiply(CUDPPHandle sparseMatrixHandle, void* d_y,
                                            const void* d_x);
CUDPPResult cudppRand(CUDPPHandle planHandle, void* d_out, size_t numElements);
CUDPPResult cudppRandSeed(const CUDPPHandle planHandle, unsigned int seed);

#ifdef __cplusplus
}
#endif

#endif
