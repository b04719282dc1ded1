// Timed sequences and repeating timers of the components, driven once per frame.
#include "engine/core/Scheduler.h"

#include "engine/core/GuardedCall.h"

#include <algorithm>
#include <exception>

namespace engine::core {

namespace {

using Handle = platform::Sequence::Handle;
using WaitKind = platform::Sequence::WaitKind;

// Game time is summed from float deltas; without slack a 1 s wait at 60 frames a second could
// land one frame late on rounding alone.
constexpr double timeSlack = 1e-5;

Handle innermost(Handle handle) {
    while (handle.promise().wait == WaitKind::Nested && handle.promise().nested &&
           !handle.promise().nested.done()) {
        handle = handle.promise().nested;
    }
    return handle;
}

std::string describeException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

// Counts the scheduler's passes under way, however each one ends: frames of stopped sequences
// and cancelled timers are dropped only once no pass is left.
class Scheduler::Pass {
public:
    explicit Pass(Scheduler& scheduler) : scheduler_(scheduler) { ++scheduler_.passDepth_; }
    ~Pass() {
        if (--scheduler_.passDepth_ == 0) scheduler_.sweep();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

private:
    Scheduler& scheduler_;
};

Scheduler::~Scheduler() { clear(); }

void Scheduler::start(platform::Component& owner, std::string name, platform::Sequence sequence, double now,
                      std::uint64_t nextFrame) {
    if (!sequence.valid()) return;
    sequences_.push_back(std::make_unique<Running>(Running{&owner, std::move(name), sequence.release(), nextFrame}));
    drive(*sequences_.back(), now);
}

void Scheduler::stop(const platform::Component& owner, std::string_view name) {
    for (auto& entry : sequences_) {
        if (entry->owner == &owner && entry->name == name) halt(*entry);
    }
}

void Scheduler::stopAll(const platform::Component& owner) {
    for (auto& entry : sequences_) {
        if (entry->owner == &owner) halt(*entry);
    }
}

void Scheduler::halt(Running& entry) {
    entry.stopped = true;
    // The frame's locals may still refer to the component, which may be freed before the next
    // sweep; a running frame is left to finish its step and goes at the sweep.
    if (!entry.active && entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void Scheduler::resumeDue(double now, std::uint64_t frame) {
    const Pass pass(*this);
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& entry = *sequences_[i];
        if (entry.stopped || entry.active || frame < entry.resumableFrom) continue;
        entry.resumableFrom = frame + 1;
        drive(entry, now);
    }
}

std::size_t Scheduler::sequenceCount() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const auto& e) { return !e->stopped; }));
}

bool Scheduler::ready(Handle handle, double now) const {
    auto& promise = handle.promise();
    switch (promise.wait) {
    case WaitKind::None:
    case WaitKind::Frame: return true;
    case WaitKind::Seconds:
        // A wait of some time needs game time to pass, however short the wait.
        if (promise.seconds <= 0.0f) return true;
        return now > promise.suspendedAt && now + timeSlack >= promise.deadline;
    case WaitKind::Until: return !promise.until || promise.until();
    case WaitKind::Nested: return !promise.nested || promise.nested.done();
    }
    return true;
}

void Scheduler::arm(Handle handle, double now) const {
    auto& promise = handle.promise();
    if (promise.wait == WaitKind::Seconds) {
        promise.suspendedAt = now;
        promise.deadline = now + promise.seconds;
    }
}

void Scheduler::drive(Running& entry, double now) {
    entry.active = true;
    while (!entry.stopped) {
        Handle current = innermost(entry.handle);
        bool due = false;
        try {
            due = ready(current, now);
        } catch (...) {
            // A WaitUntil condition that throws ends its sequence, as a throw in the body does.
            reportFailure(entry, std::current_exception());
            entry.stopped = true;
            break;
        }
        if (!due) break;
        auto& promise = current.promise();
        if (promise.nested) {
            promise.nested.destroy();
            promise.nested = {};
        }
        promise.wait = WaitKind::None;
        promise.until = nullptr;
        current.resume();
        if (current.done()) {
            if (promise.error) {
                reportFailure(entry, promise.error);
                entry.stopped = true;
            } else if (current == entry.handle) {
                entry.stopped = true;
            }
            continue;
        }
        arm(current, now);
        if (promise.wait != WaitKind::Nested) break;
    }
    entry.active = false;
}

void Scheduler::reportFailure(const Running& entry, const std::exception_ptr& error) {
    std::string line = "sequence \"" + entry.name + "\"";
    if (entry.owner) line += " on object \"" + entry.owner->object().name() + "\"";
    log_.error(line + " stopped: " + describeException(error));
}

bool Scheduler::invokeRepeating(platform::Component& owner, std::string name, double now, float delay, float interval,
                                std::function<void()> operation) {
    if (!(interval > 0.0f)) return false;
    timers_.push_back(std::make_unique<Timer>(
        Timer{&owner, std::move(name), now + std::max(0.0f, delay), interval, std::move(operation)}));
    return true;
}

void Scheduler::cancel(const platform::Component& owner, std::string_view name) {
    for (auto& timer : timers_) {
        if (timer->owner == &owner && timer->name == name) timer->cancelled = true;
    }
}

void Scheduler::cancelAll(const platform::Component& owner) {
    for (auto& timer : timers_) {
        if (timer->owner == &owner) timer->cancelled = true;
    }
}

bool Scheduler::isInvoking(const platform::Component& owner, std::string_view name) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
        return !t->cancelled && t->owner == &owner && t->name == name;
    });
}

void Scheduler::runTimers(double now) {
    const Pass pass(*this);
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = *timers_[i];
        if (timer.cancelled || now + timeSlack < timer.next || now <= timer.lastRun) continue;
        timer.lastRun = now;
        timer.next += timer.interval;
        // A timer that fails once would fail at every interval: it is logged once and stopped.
        if (!guardedCall(log_, "repeating timer \"" + timer.name + "\"", timer.owner->object(), timer.operation)) {
            timer.cancelled = true;
        }
    }
}

void Scheduler::sweep() {
    std::erase_if(sequences_, [](const std::unique_ptr<Running>& e) {
        if (!e->stopped || e->active) return false;
        if (e->handle) e->handle.destroy();
        return true;
    });
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->cancelled; });
}

void Scheduler::clear() {
    for (auto& entry : sequences_) halt(*entry);
    for (auto& timer : timers_) timer->cancelled = true;
    if (passDepth_ == 0) sweep();
}

} // namespace engine::core
