/*
 * Brackets a benchmark's game session with platform and global resets.
 */
#include "bench/game_setup.h"

#include "platform/include/platform_control.h"
#include "tools/autoplayer/game_session.h"

bool PrepareGame(uint32_t seed, platform::Backend backend) {
    platform::SelectBackend(backend);
    // Reset on entry too, because callers skip ReleaseGame when PrepareGame returns false.
    platform::ResetForTest();
    ResetGameGlobals();
    return StartGameSession(seed, PPIYAK_ART_DIR);
}

void ReleaseGame() {
    EndGameSession();
    ResetGameGlobals();
    platform::ResetForTest();
}
