// Running a test case in a process whose address space is nearly used up: the case runs in a
// child of its own (a death test that must exit 0), with a watchdog that turns a hang into a
// failure, and lowers the address-space limit to just above what the child has mapped.
#ifndef VEXOR_TEST_PROCESS_LIMITS_H
#define VEXOR_TEST_PROCESS_LIMITS_H

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace process_limits {

inline bool addressSpaceCanBeLowered() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;  // the sanitizers' shadow memory needs terabytes of address space
#else
    return true;
#endif
}

inline size_t mappedBytes() {
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Lets the process map only `bytes` more than it has now (the soft limit, so it can be put
// back).
inline void limitAddressSpace(size_t bytes) {
    struct rlimit limit {};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = mappedBytes() + bytes;
    setrlimit(RLIMIT_AS, &limit);
}

inline void unlimitAddressSpace() {
    struct rlimit limit {};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_AS, &limit);
}

// Runs `child` in a fresh process, which passes when it returns 0 within the watchdog's time.
template <typename Child>
void inChild(Child child) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(120);
            _exit(child());
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace process_limits

#endif
