#pragma once
// The boundary between the library's C entry points (and its threads) and
// the C++ inside: no exception may leave through a C frame or end a thread
// by std::terminate. A failure that throws is reported to stderr (the library
// links no logging framework) and turns into the entry point's failure value.
#include <cstdio>
#include <exception>

namespace EntryGuard {

inline void Report(const char* where, const char* what) noexcept {
    std::fprintf(stderr, "hiddriver: %s failed: %s\n", where, what);
}

// Runs fn and returns its result; `failure` when it throws.
template <typename Result, typename Fn>
Result Call(const char* where, Result failure, Fn&& fn) noexcept {
    try {
        return fn();
    } catch (const std::exception& e) {
        Report(where, e.what());
    } catch (...) {
        Report(where, "unknown exception");
    }
    return failure;
}

// For a thread's main function: runs fn; an exception ends it quietly.
template <typename Fn> void Run(const char* where, Fn&& fn) noexcept {
    try {
        fn();
    } catch (const std::exception& e) {
        Report(where, e.what());
    } catch (...) {
        Report(where, "unknown exception");
    }
}

} // namespace EntryGuard
