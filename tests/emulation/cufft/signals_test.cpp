// The stand-in's first plan sets FFTW up. A signal action the process had before (a JVM's,
// say) must come through it whole: FFTW's SSE2 probe on 32-bit x86 would put it back without
// its flags.
#include <gtest/gtest.h>
#include <signal.h>

#include "cufft.h"

namespace {

void handler(int, siginfo_t*, void*) {}

TEST(CufftSetUp, KeepsTheProcesssSignalActionsWhole) {
    struct sigaction mine {};
    mine.sa_sigaction = handler;
    mine.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&mine.sa_mask);
    sigaddset(&mine.sa_mask, SIGUSR1);
    ASSERT_EQ(sigaction(SIGILL, &mine, nullptr), 0);

    cufftHandle plan = 0;
    ASSERT_EQ(cufftPlan1d(&plan, 16, CUFFT_C2C, 1), CUFFT_SUCCESS);  // the process's first plan
    EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);

    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGILL, nullptr, &now), 0);
    EXPECT_EQ(now.sa_sigaction, &handler);
    EXPECT_EQ(now.sa_flags & (SA_SIGINFO | SA_RESTART), SA_SIGINFO | SA_RESTART);
    EXPECT_TRUE(sigismember(&now.sa_mask, SIGUSR1));
}

}  // namespace
