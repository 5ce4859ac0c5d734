// Xlib calls its I/O error handler on whichever thread found the connection
// broken (the game's, or the backend's hand-over thread) and ends the process
// if the handler returns. Ours ends it at once with _exit: the exit handlers
// would stop the hand-over thread, which may be this very one, and shut SDL
// down over the dead connection, which fails again inside Xlib.
#include "backend/sdl/x11_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {

int DisplayLost(Display*) {
    std::fputs("ppiyakkwang: lost the connection to the display; the game ends\n", stderr);
    _exit(1);
}

}  // namespace

void WatchForDisplayLoss() { XSetIOErrorHandler(DisplayLost); }

}  // namespace platform
