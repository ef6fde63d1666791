// The host memory of one native call: each host-side Pointer resolved, checked against the
// bytes the call uses (and, where the call writes it, against Java's read-only flag), lent,
// and given back on every path. Every binding that lends host memory goes through it.
#ifndef VEXOR_HOSTMEMORY_HPP
#define VEXOR_HOSTMEMORY_HPP

#include <jni.h>

#include <cstddef>
#include <cstdint>

#include "JniCore.hpp"
#include "PointerData.hpp"

class HostMemory {
public:
    static constexpr std::size_t kMaxParameters = 4;

    // `mode` gives the arrays back once the call was made (0: a copy goes back to Java,
    // JNI_ABORT: it is discarded); a call refused before it discards them.
    HostMemory(JNIEnv* env, const char* function, jint mode) : env_(env), function_(function), mode_(mode) {}
    ~HostMemory() { release(); }
    HostMemory(const HostMemory&) = delete;
    HostMemory& operator=(const HostMemory&) = delete;

    // Resolves the host memory of parameter `name`, of which the call uses `bytes` from its
    // address, and returns its index. All its JNI and Java calls happen here. Once one
    // resolution has raised, the later ones only record their parameter.
    std::size_t resolve(jobject pointer, const char* name, uint64_t bytes, HostAccess access);

    // True when a resolution left an exception pending.
    bool raised() const { return raised_; }

    // Checks every parameter, then lends them all, each distinct Java array once however many
    // parameters designate it (and each table of Pointers is built once). False when one cannot be used (the reason is logged at level 1
    // or raised): everything is given back and the call must not be made. After true, nothing
    // but the library call may run until release().
    bool lend();

    // The address the library receives for a parameter, once lent.
    void* address(std::size_t index) const { return longToAddress(parameters_[index].record.address); }

    // Gives everything back, once: the arrays first, closing their critical regions, then,
    // with a pending exception set aside, the tables, written back into their Pointers.
    void release();

private:
    struct Parameter {
        PointerData record;
        const char* name;
        uint64_t bytes;
        HostAccess access;
        std::size_t owner;  // the first parameter on the same array; its own index if none
    };

    void findOwner(std::size_t index);
    void shareTable(std::size_t index);
    bool usable(const Parameter& parameter) const;

    JNIEnv* const env_;
    const char* const function_;
    const jint mode_;
    bool raised_ = false;
    bool lent_ = false;
    bool released_ = false;
    std::size_t count_ = 0;
    Parameter parameters_[kMaxParameters];
};

#endif
