// Fixture of the BLAS binding's native tests: the binding fixture, and no status pending.
#ifndef VEXOR_TEST_LINALG_FIXTURE_HPP
#define VEXOR_TEST_LINALG_FIXTURE_HPP

#include <gtest/gtest.h>

#include "BindingFixture.hpp"
#include "Jvm.hpp"
#include "Logger.hpp"
#include "VexorLinalg.hpp"

class LinalgTest : public vexortest::BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        vexorLinalgStatus = 0;
    }
};

#endif
