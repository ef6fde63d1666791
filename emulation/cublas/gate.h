// A bound on the stand-in's calls inside OpenBLAS at once, whatever number of threads call it.
#ifndef VEXOR_CUBLASEMU_GATE_H
#define VEXOR_CUBLASEMU_GATE_H

namespace vexor::cublasemu {

void enterGate();
void leaveGate();

// Holds one place inside the gate for its lifetime; waits for one when all are taken.
class GatePass {
public:
    GatePass() { enterGate(); }
    ~GatePass() { leaveGate(); }
    GatePass(const GatePass&) = delete;
    GatePass& operator=(const GatePass&) = delete;
};

}  // namespace vexor::cublasemu

#endif
