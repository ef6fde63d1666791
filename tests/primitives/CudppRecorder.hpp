// Stands between the binding and the CUDPP stand-in inside the test binary: the binding's
// objects are linked into the test executable, so its CUDPP calls bind to the definitions
// in CudppRecorder.cpp. Each call is recorded with its arguments as 64-bit words (a
// configuration as its four members), then forwarded to the stand-in, or, while stubbed,
// answered with the stub's result without running anything.
#ifndef VEXOR_TEST_CUDPP_RECORDER_HPP
#define VEXOR_TEST_CUDPP_RECORDER_HPP

#include <cudpp.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cudpprecorder {

struct Call {
    std::string function;
    std::vector<uint64_t> words;
};

struct Stub {
    bool active = false;
    CUDPPResult result = CUDPP_SUCCESS;
    bool writesHandle = false;  // the creating calls write `handle` through their first argument
    CUDPPHandle handle = 0;
};

std::vector<Call>& calls();
Stub& stub();

// Forgets the calls and stops stubbing.
void reset();

}  // namespace cudpprecorder

#endif
