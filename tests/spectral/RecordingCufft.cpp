// The recording CUFFT's ten functions.
#include "RecordingCufft.hpp"

#include <cufft.h>

std::vector<CufftCall> RecordingCufft::calls;
int RecordingCufft::result = 0;
bool RecordingCufft::storesPlan = true;
int RecordingCufft::storedPlan = 0;

namespace {

cufftResult plan(const char* function, cufftHandle* plan, std::vector<int> values) {
    CufftCall call{function, std::move(values), plan, *plan, nullptr, nullptr};
    RecordingCufft::calls.push_back(call);
    if (RecordingCufft::storesPlan) *plan = RecordingCufft::storedPlan;
    return RecordingCufft::result;
}

cufftResult record(const char* function, std::vector<int> values, const void* in, const void* out) {
    RecordingCufft::calls.push_back(CufftCall{function, std::move(values), nullptr, 0, in, out});
    return RecordingCufft::result;
}

}  // namespace

extern "C" {

cufftResult cufftPlan1d(cufftHandle* p, int nx, cufftType type, int batch) {
    return plan("cufftPlan1d", p, {nx, type, batch});
}
cufftResult cufftPlan2d(cufftHandle* p, int nx, int ny, cufftType type) {
    return plan("cufftPlan2d", p, {nx, ny, type});
}
cufftResult cufftPlan3d(cufftHandle* p, int nx, int ny, int nz, cufftType type) {
    return plan("cufftPlan3d", p, {nx, ny, nz, type});
}
cufftResult cufftDestroy(cufftHandle p) { return record("cufftDestroy", {p}, nullptr, nullptr); }
cufftResult cufftExecC2C(cufftHandle p, cufftComplex* in, cufftComplex* out, int direction) {
    return record("cufftExecC2C", {p, direction}, in, out);
}
cufftResult cufftExecR2C(cufftHandle p, cufftReal* in, cufftComplex* out) {
    return record("cufftExecR2C", {p}, in, out);
}
cufftResult cufftExecC2R(cufftHandle p, cufftComplex* in, cufftReal* out) {
    return record("cufftExecC2R", {p}, in, out);
}
cufftResult cufftExecZ2Z(cufftHandle p, cufftDoubleComplex* in, cufftDoubleComplex* out, int direction) {
    return record("cufftExecZ2Z", {p, direction}, in, out);
}
cufftResult cufftExecD2Z(cufftHandle p, cufftDoubleReal* in, cufftDoubleComplex* out) {
    return record("cufftExecD2Z", {p}, in, out);
}
cufftResult cufftExecZ2D(cufftHandle p, cufftDoubleComplex* in, cufftDoubleReal* out) {
    return record("cufftExecZ2D", {p}, in, out);
}

}  // extern "C"
