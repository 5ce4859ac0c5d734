/*
 * Runs WinMain with a hook on each present, which is where a test gets to look at the game and
 * steer it.
 */
#include "tests/e2e/whole_game_fixture.h"

#include <windows.h>

#include "platform/include/platform_control.h"
#include "tools/autoplayer/autoplayer.h"
#include "tools/autoplayer/game_session.h"

void WholeGameTest::SetUp() {
    HeadlessTest::SetUp();
    ResetGameGlobals();
    ResetIdleAutoplayer();
    platform::SetPresentHook([this] {
        ++frames;
        OnPresent();
        if (onFrame) onFrame();
        AutoplayerStep();
    });
}

void WholeGameTest::TearDown() {
    // The hook holds this, so it must go before the fixture does.
    platform::SetPresentHook(nullptr);
    HeadlessTest::TearDown();
}

int WholeGameTest::RunWinMain() {
    static char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, SW_SHOWDEFAULT);
}
