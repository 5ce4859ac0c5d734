// The fixture of the tests that play whole games through WinMain on the
// headless backend: the game's globals and the idle autoplayer reset, and a
// present hook that counts the frames and lets the autoplayer step.
#ifndef PPIYAK_TESTS_E2E_WHOLE_GAME_FIXTURE_H
#define PPIYAK_TESTS_E2E_WHOLE_GAME_FIXTURE_H

#include <functional>

#include "tests/support/headless_fixture.h"

class WholeGameTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // At every present, after frames has counted it: the fixture's own
    // bookkeeping first, then the test's onFrame, then the autoplayer's step.
    virtual void OnPresent() {}

    // WinMain with an empty command line; returns its exit code.
    static int RunWinMain();

    int frames = 0;  // pictures presented, counted from 1
    std::function<void()> onFrame;
};

#endif
