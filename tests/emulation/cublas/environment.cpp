// Every test runs with the library started; the life-cycle tests stop it and start it again.
#include <gtest/gtest.h>

#include "cublas.h"

namespace {

class Started : public testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS); }
    void TearDown() override { cublasShutdown(); }
};

const testing::Environment* const started = testing::AddGlobalTestEnvironment(new Started);

}  // namespace
