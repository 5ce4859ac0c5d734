// Base fixture for tests that touch our Win32 layer: every test starts on the
// headless backend from a clean layer (no windows, empty queue, fresh clock).
#ifndef PPIYAK_TESTS_HEADLESS_FIXTURE_H
#define PPIYAK_TESTS_HEADLESS_FIXTURE_H

#include <gtest/gtest.h>

#include "platform/include/platform_control.h"

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        platform::ResetForTest();
    }
    void TearDown() override { platform::ResetForTest(); }
};

#endif
