/*
 * A test HidWindow that turns each post from the library into a line of text. The constructor
 * points the window's post callback at the static Post with this recorder as its context, so the
 * recorder must outlive every use of the window. Post may run on any thread: it appends under the
 * mutex and wakes WaitFor, and Posts hands back a copy taken under the same lock.
 */
#pragma once
// A HidWindow for the driver tests that records what the
// library posts, from whichever thread.
#include "hiddriver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class PostRecorder {
public:
    PostRecorder() {
        window.size = sizeof(HidWindow);
        window.post = &PostRecorder::Post;
        window.context = this;
    }

    // Waits until at least count posts arrived; false on timeout.
    bool WaitFor(size_t count, int timeoutMs = 5000) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return posts.size() >= count; });
    }
    std::vector<std::string> Posts() {
        std::lock_guard<std::mutex> lock(mutex);
        return posts;
    }

    HidWindow window{};

private:
    // Formats message, wParam and lParam in hex without a 0x prefix: 0x52D, 0x702, 3 becomes "52d
    // 702 3".
    static void Post(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        auto* self = static_cast<PostRecorder*>(context);
        char text[64];
        std::snprintf(text, sizeof(text), "%x %lx %lx", message, static_cast<unsigned long>(wParam),
                      static_cast<unsigned long>(lParam));
        std::lock_guard<std::mutex> lock(self->mutex);
        self->posts.emplace_back(text);
        self->changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> posts;
};
