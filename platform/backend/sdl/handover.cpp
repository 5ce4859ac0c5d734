/*
 * Passes one hand-over at a time to a worker thread through a single slot guarded by one mutex.
 * HandOver fills the slot and wakes Run, which makes the SDL call and empties the slot again. A
 * non-null window means busy, and the waiting functions block until it is null.
 */
#include "backend/sdl/handover.h"

#include <cassert>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

struct HandOverThread {
    std::thread thread;
    std::mutex lock;
    std::condition_variable changed;
    SDL_Window* window = nullptr;  // set while a hand-over waits or runs
    std::vector<SDL_Rect> rows;
    bool refused = false;
    bool stopping = false;
};

HandOverThread Worker;

void Run() {
    std::unique_lock<std::mutex> held(Worker.lock);
    for (;;) {
        Worker.changed.wait(held, [] { return Worker.window != nullptr || Worker.stopping; });
        // Tested on window, not stopping, so a hand-over already queued still runs before the
        // thread ends.
        if (Worker.window == nullptr) return;
        SDL_Window* window = Worker.window;
        const std::vector<SDL_Rect> rows = std::move(Worker.rows);
        // SDL runs without the lock, while window stays set so that WaitIdle keeps callers
        // waiting.
        held.unlock();
        const bool refused = SDL_UpdateWindowSurfaceRects(window, rows.data(), int(rows.size())) != 0;
        held.lock();
        // Accumulates, so a later success does not hide a refusal before HandOverRefused reads it.
        Worker.refused = Worker.refused || refused;
        Worker.window = nullptr;
        Worker.changed.notify_all();
    }
}

void WaitIdle(std::unique_lock<std::mutex>& held) {
    Worker.changed.wait(held, [] { return Worker.window == nullptr; });
}

}  // namespace

void WaitForHandOver() {
    std::unique_lock<std::mutex> held(Worker.lock);
    WaitIdle(held);
}

bool HandOverRefused() {
    std::unique_lock<std::mutex> held(Worker.lock);
    WaitIdle(held);
    const bool refused = Worker.refused;
    Worker.refused = false;
    return refused;
}

void HandOver(SDL_Window* window, std::vector<SDL_Rect> rows) {
    std::unique_lock<std::mutex> held(Worker.lock);
    WaitIdle(held);
    if (!Worker.thread.joinable()) Worker.thread = std::thread(Run);
    Worker.window = window;
    Worker.rows = std::move(rows);
    Worker.changed.notify_all();
}

void AssertHandOverIdle() {
#ifndef NDEBUG
    std::lock_guard<std::mutex> held(Worker.lock);
    assert(Worker.window == nullptr && "SDL or a lent surface touched while a hand-over runs");
    assert(Worker.thread.get_id() != std::this_thread::get_id());
#endif
}

void StopHandOver() {
    {
        std::lock_guard<std::mutex> held(Worker.lock);
        if (!Worker.thread.joinable()) return;
        // A thread cannot join itself.
        if (Worker.thread.get_id() == std::this_thread::get_id()) {
            Worker.thread.detach();
            return;
        }
        Worker.stopping = true;
        Worker.changed.notify_all();
    }
    // Joined outside the lock, which Run needs to wake and return.
    Worker.thread.join();
    // Left true, the next thread would quit after one hand-over.
    Worker.stopping = false;
}

}  // namespace platform
