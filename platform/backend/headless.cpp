// The headless backend: the window is a picture in memory, input comes only
// from the tests' Inject* calls, the clock is virtual and advances as it is
// read, and message boxes are recorded and written to standard error.
#include "backend/headless.h"

#include <algorithm>
#include <cstdio>

#include "backend/backend.h"
#include "text_encoding.h"

namespace platform {
namespace {

struct HeadlessState {
    Picture screen;
    std::vector<MessageBoxRecord> messageBoxes;
    uint32_t nowMs = 0;
    uint32_t stepMs = 1;
};

HeadlessState& State() {
    static HeadlessState state = [] {
        HeadlessState s;
        s.screen.Allocate(HEADLESS_WIDTH, HEADLESS_HEIGHT);
        return s;
    }();
    return state;
}

bool OpenSurface(HWND, const char*, int, int, std::string&) { return true; }

void CloseSurface(HWND) {}

void ShowSurface(HWND, int) {}

// The client picture lands at the screen's top-left; what lies outside is cut.
void Present(HWND, const Picture& client) {
    Picture& screen = State().screen;
    int columns = std::min(client.width, screen.width);
    int rows = std::min(client.height, screen.height);
    for (int y = 0; y < rows; ++y) {
        const uint32_t* in = client.Data() + size_t(y) * client.width;
        std::copy(in, in + columns, screen.pixels.data() + size_t(y) * screen.width);
    }
}

void PollEvents() {}

bool WaitEvents() { return false; }

uint32_t ReadClock() {
    HeadlessState& s = State();
    uint32_t now = s.nowMs;
    s.nowMs += s.stepMs;
    return now;
}

void ShowMessageBox(const char* text, const char* caption, unsigned type) {
    State().messageBoxes.push_back(MessageBoxRecord{text, caption, type});
    std::fprintf(stderr, "%s: %s\n", Cp949ToUtf8(caption).c_str(), Cp949ToUtf8(text).c_str());
}

// The picture is copied out at once; nothing reads it afterwards.
void ReadsNoPicture(HWND) {}

}  // namespace

const BackendHooks HeadlessBackend = {OpenSurface, CloseSurface, ShowSurface, Present, ReadsNoPicture,
                                      PollEvents,  WaitEvents,   ReadClock,   ShowMessageBox};

const Picture& HeadlessScreen() { return State().screen; }

const std::vector<MessageBoxRecord>& HeadlessMessageBoxes() { return State().messageBoxes; }

void SetHeadlessClockState(uint32_t nowMs, uint32_t stepMs) {
    State().nowMs = nowMs;
    State().stepMs = stepMs;
}

void ResetHeadless() {
    HeadlessState& s = State();
    std::fill(s.screen.pixels.begin(), s.screen.pixels.end(), 0u);
    s.messageBoxes.clear();
    s.nowMs = 0;
    s.stepMs = 1;
}

}  // namespace platform
