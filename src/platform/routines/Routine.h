#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace tb {

// A routine: a C++20 coroutine run by the Scheduler on the main loop.
//
//   Routine Blink(Image* image) { co_await Wait(0.5f); image->SetAlpha(0); }
//
// Write routines as free or member functions taking their parameters by
// value, never as capturing lambdas (their captures die before the routine
// resumes). A routine may co_await another routine; it then continues when
// that one ends.
class Routine {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(
                std::coroutine_handle<promise_type> handle) noexcept {
                auto next = handle.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    std::coroutine_handle<promise_type> Handle() const { return handle_; }

    // Awaiting a routine runs it inside the caller.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        handle_.promise().continuation = caller;
        return handle_;
    }
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    std::coroutine_handle<promise_type> handle_;
};

// What a routine can wait for. Every wait parks the routine in the scheduler
// and resumes it from the main loop, never inline.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

struct WaitUntilTrue {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame whose game time is at least `seconds` later.
inline WaitSeconds Wait(float seconds) {
    return {seconds};
}
// Resumes in the next frame's routine step.
inline WaitNextFrame NextFrame() {
    return {};
}
// Resumes after this frame has been drawn.
inline WaitEndOfFrame EndOfFrame() {
    return {};
}
// Resumes in the first routine step in which the condition holds.
inline WaitUntilTrue WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace tb
