// A CUFFT that records every call and answers as the test tells it, so that the binding's
// tests see exactly what it hands to CUFFT and what it does with CUFFT's answer.
#ifndef VEXOR_TEST_RECORDING_CUFFT_HPP
#define VEXOR_TEST_RECORDING_CUFFT_HPP

#include <string>
#include <vector>

struct CufftCall {
    std::string function;
    std::vector<int> values;           // the int arguments in order: sizes, kind, batch; plan id, direction
    const int* planAddress = nullptr;  // plan functions: where the id is to be stored
    int planOnEntry = 0;               // what that location held when CUFFT was called
    const void* in = nullptr;          // transforms: the two addresses
    const void* out = nullptr;
};

struct RecordingCufft {
    static std::vector<CufftCall> calls;
    static int result;       // what every call returns
    static bool storesPlan;  // whether a plan call stores `storedPlan`
    static int storedPlan;

    static void reset() {
        calls.clear();
        result = 0;
        storesPlan = true;
        storedPlan = 0;
    }
};

#endif
