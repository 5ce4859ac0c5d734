// Base fixture for the tests built twice: natively against our layer and,
// cross-built, against Windows under Wine. Every test starts and ends with no
// window and an empty queue. win32_fixture_layer.cpp and
// tests/win32/win32_fixture_windows.cpp implement it for each system.
#ifndef PPIYAK_TESTS_WIN32_FIXTURE_H
#define PPIYAK_TESTS_WIN32_FIXTURE_H

#include <gtest/gtest.h>
#include <windows.h>

void StartWin32Test();
void EndWin32Test();

class Win32Test : public ::testing::Test {
protected:
    void SetUp() override { StartWin32Test(); }
    void TearDown() override { EndWin32Test(); }
};

#endif
