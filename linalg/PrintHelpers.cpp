// Diagnostic prints of single-precision device matrices and vectors, written whatever the
// log level and without touching it: the level is one value for every thread of the
// process, so a print that raised it for its lines would trace or silence other threads'
// calls, and one that restored it would cut another print short.
#include <cublas.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "JniCore.hpp"
#include "Logger.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

namespace {

constexpr int floatBytes = sizeof(float);

// Keeps stdout to one print while it writes, so that concurrent prints do not interleave.
class StdoutHeld {
public:
    StdoutHeld() { flockfile(stdout); }
    ~StdoutHeld() { funlockfile(stdout); }
    StdoutHeld(const StdoutHeld&) = delete;
    StdoutHeld& operator=(const StdoutHeld&) = delete;
};

struct Free {
    void operator()(float* memory) const { std::free(memory); }
};
using HostFloats = std::unique_ptr<float[], Free>;

// A host buffer of rows x cols floats, sized in 64 bits so that no product wraps; empty when
// there is nothing to copy or the heap refuses.
HostFloats hostBuffer(jint rows, jint cols) {
    if (rows <= 0 || cols <= 0) return nullptr;
    uint64_t bytes = static_cast<uint64_t>(rows) * static_cast<uint64_t>(cols) * floatBytes;
    if (bytes > SIZE_MAX) return nullptr;
    return HostFloats(static_cast<float*>(std::malloc(static_cast<size_t>(bytes))));
}

// One row of the print: its elements, when the copy filled the buffer, then the line end.
void printRow(const float* values, jint count, int64_t stride) {
    for (jint j = 0; values != nullptr && j < count; ++j) {
        Logger::print("%2.1f  ", static_cast<double>(values[j * stride]));
    }
    Logger::print("\n");
}

}  // namespace

// A copy that fails leaves the buffer unprinted: the rows come out as line ends only.
JNIEXPORT void JNICALL Java_vexor_vexorlinalg_VexorLinalg_printMatrix(JNIEnv* env, jclass, jint cols,
                                                                      jobject A, jint rows) {
    void* device = getNativePointer(env, A);
    HostFloats buffer = hostBuffer(rows, cols);
    if (buffer && cublasGetMatrix(rows, cols, floatBytes, device, rows, buffer.get(), rows) != 0)
        buffer.reset();
    StdoutHeld held;
    for (jint i = 0; i < rows; ++i) {
        printRow(buffer ? buffer.get() + i : nullptr, cols, rows);
    }
    Logger::print("\n");
}

JNIEXPORT void JNICALL Java_vexor_vexorlinalg_VexorLinalg_printVector(JNIEnv* env, jclass, jint n,
                                                                      jobject x) {
    void* device = getNativePointer(env, x);
    HostFloats buffer = hostBuffer(n, 1);
    if (buffer && cublasGetVector(n, floatBytes, device, 1, buffer.get(), 1) != 0) buffer.reset();
    StdoutHeld held;
    printRow(buffer.get(), n, 1);
}
