// The print helpers: their exact output, the log level they leave alone (also when threads
// print at once), and what they print when there is nothing to print or the copy cannot be made.
#include <cublas.h>

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "JniCore.hpp"
#include "LinalgFixture.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

using vexortest::StdoutCapture;

namespace {

class PrintHelpersTest : public DeviceMemoryTest<16> {
protected:
    void store(std::vector<float> values) {
        float* target = deviceFloats();
        for (size_t i = 0; i < values.size(); ++i) target[i] = values[i];
    }
    std::string printMatrix(jint cols, jobject A, jint rows) {
        StdoutCapture out;
        Java_vexor_vexorlinalg_VexorLinalg_printMatrix(env, nullptr, cols, A, rows);
        return out.text();
    }
    std::string printVector(jint n, jobject x) {
        StdoutCapture out;
        Java_vexor_vexorlinalg_VexorLinalg_printVector(env, nullptr, n, x);
        return out.text();
    }
};

TEST_F(PrintHelpersTest, MatrixPrintsRowByRowFromColumnMajorStorage) {
    store({1, 4, 2, 5, 3, 6});  // 2 x 3: rows 1 2 3 and 4 5 6
    EXPECT_EQ(printMatrix(3, device, 2), "1.0  2.0  3.0  \n4.0  5.0  6.0  \n\n");
}

TEST_F(PrintHelpersTest, VectorKeepsEveryIntegerDigitAndOneDecimal) {
    store({12.345f, 1500, -0.25f, 3});
    EXPECT_EQ(printVector(4, device), "12.3  1500.0  -0.2  3.0  \n");
}

TEST_F(PrintHelpersTest, EmptySizesPrintTheLineEndsOnly) {
    EXPECT_EQ(printMatrix(3, device, 0), "\n");
    EXPECT_EQ(printMatrix(3, device, -2), "\n");
    EXPECT_EQ(printMatrix(0, device, 2), "\n\n\n");
    EXPECT_EQ(printMatrix(-1, device, 3), "\n\n\n\n");
    EXPECT_EQ(printVector(0, device), "\n");
    EXPECT_EQ(printVector(-4, device), "\n");
}

TEST_F(PrintHelpersTest, MemoryTheCopyDidNotFillIsNeverPrinted) {
    // Past the allocation, a null Pointer, and sizes whose product wraps a 32-bit int: the
    // copy fails (or the buffer cannot be had), so only the line ends come out.
    EXPECT_EQ(printVector(17, device), "\n");
    EXPECT_EQ(printMatrix(2, nullptr, 2), "\n\n\n");
    EXPECT_EQ(printMatrix(46341, device, 46341), std::string(46342, '\n'));
    EXPECT_EQ(printMatrix(65536, device, 65536), std::string(65537, '\n'));
    Java_vexor_vexorlinalg_VexorLinalg_cublasShutdownNative(env, nullptr);
    store({1, 2});
    EXPECT_EQ(printVector(2, device), "\n");  // a stopped CUBLAS copies nothing
}

TEST_F(PrintHelpersTest, PrintsWhateverTheLevelAndLeavesItAlone) {
    store({1, 2, 3, 4});
    for (int level : {0, -3, 1, 6, 42}) {
        Logger::setLogLevel(static_cast<LogLevel>(level));
        EXPECT_EQ(printVector(2, device), "1.0  2.0  \n");
        EXPECT_EQ(Logger::currentLogLevel.load(), level);
        EXPECT_EQ(printMatrix(2, device, 2), "1.0  3.0  \n2.0  4.0  \n\n");
        EXPECT_EQ(Logger::currentLogLevel.load(), level);
        EXPECT_EQ(printVector(99, device), "\n");
        EXPECT_EQ(Logger::currentLogLevel.load(), level);
    }
}

// The level is one value for the whole library: a print that changed it for its lines, even
// briefly, would silence or cut short the prints of other threads and could leave it changed.
TEST_F(PrintHelpersTest, ConcurrentPrintsWriteEveryLineAndLeaveTheLevelAlone) {
    store({1, 2, 3, 4});
    constexpr int threads = 8, prints = 500;
    jobject shared = env->NewGlobalRef(device);
    for (int level : {0, 6}) {
        Logger::setLogLevel(static_cast<LogLevel>(level));
        StdoutCapture out;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([shared, t] {
                JNIEnv* own = vexortest::env();
                for (int i = 0; i < prints; ++i) {
                    if (t % 2 == 0) {
                        Java_vexor_vexorlinalg_VexorLinalg_printVector(own, nullptr, 2, shared);
                    } else {
                        Java_vexor_vexorlinalg_VexorLinalg_printMatrix(own, nullptr, 2, shared, 2);
                    }
                }
                vexortest::vm()->DetachCurrentThread();
            });
        }
        for (std::thread& worker : workers) worker.join();
        std::map<std::string, int> lines;
        std::istringstream text(out.text());
        for (std::string line; std::getline(text, line);) ++lines[line];
        const int each = threads / 2 * prints;
        EXPECT_EQ(lines, (std::map<std::string, int>{{"1.0  2.0  ", each}, {"1.0  3.0  ", each},
                                                       {"2.0  4.0  ", each}, {"", each}}))
            << "at level " << level;
        EXPECT_EQ(Logger::currentLogLevel.load(), level);
    }
    env->DeleteGlobalRef(shared);
}

TEST_F(PrintHelpersTest, LogLevelThreeTracesCallsButNotLifecycle) {
    Java_vexor_vexorlinalg_VexorLinalg_setLogLevelNative(env, nullptr, 3);
    StdoutCapture out;
    Java_vexor_vexorlinalg_VexorLinalg_cublasSscalNative(env, nullptr, 3, 2.5f, device, 1);
    Java_vexor_vexorlinalg_VexorLinalg_cublasShutdownNative(env, nullptr);
    Java_vexor_vexorlinalg_VexorLinalg_cublasSrotmNative(env, nullptr, 1, device, 1, device, 1,
                                                         env->NewFloatArray(4));
    EXPECT_EQ(out.text(),
              "Executing cublasSscal(3, 2.500000, 'x', 1)\n"
              "Expected an array size of 5, but it has a size of 4\n");
}

}  // namespace
