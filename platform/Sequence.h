// Timed sequences: routines that run over several frames as C++20 coroutines.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

/// A timed sequence. Write it as a coroutine returning Sequence and hand it to
/// Component::startSequence, which runs it at once up to its first wait. Between waits it runs
/// on the game thread; it is resumed once per frame, after the components' frame steps and
/// before their late steps, while what it awaits is satisfied. It may await:
///   co_await NextFrame{};             resume at the next frame
///   co_await WaitSeconds{s};          resume at the first frame where game time has advanced by s
///   co_await WaitUntil{condition};    resume at the first frame where condition() is true
///   co_await otherSequence();         run a nested sequence to its end, then go on
/// Game-time waits freeze while the time scale is 0; frame waits do not.
class Sequence {
public:
    enum class WaitKind { None, Frame, Seconds, Until, Nested };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> nested;
        double deadline = 0.0;     ///< game time at which a Seconds wait ends; set by the engine
        double suspendedAt = 0.0;  ///< game time at which the Seconds wait began; set by the engine
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (nested) nested.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    /// Gives up ownership of the coroutine frame; the caller must destroy it.
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    /// Awaiting a sequence nests it: the parent waits until the nested one has ended.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent) {
        parent.promise().wait = WaitKind::Nested;
        parent.promise().nested = release();
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Resume at the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = Sequence::WaitKind::Frame; }
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of game time have passed (frozen while the time scale is 0).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = Sequence::WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Resume at the first frame (checked once per frame) where `condition` returns true.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h) {
        h.promise().wait = Sequence::WaitKind::Until;
        h.promise().until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

} // namespace platform
