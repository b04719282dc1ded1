// Timed sequences and repeating timers of the components, driven once per frame.
#pragma once

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Sequence.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

/// Runs the sequences and timers of all components on game time.
class Scheduler {
public:
    explicit Scheduler(platform::Log& log) : log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `sequence` for `owner` and runs it at once to its first wait; it is resumed again
    /// from frame `nextFrame` on.
    void start(platform::Component& owner, std::string name, platform::Sequence sequence, double now,
               std::uint64_t nextFrame);
    void stop(const platform::Component& owner, std::string_view name);
    /// Stops every sequence of `owner` (hidden or destroyed).
    void stopAll(const platform::Component& owner);
    /// Resumes, in start order, each sequence whose wait is over and that did not run this frame.
    void resumeDue(double now, std::uint64_t frame);
    std::size_t sequenceCount() const;

    /// A timer first due at now + delay, then every interval; false when interval <= 0.
    bool invokeRepeating(platform::Component& owner, std::string name, double now, float delay, float interval,
                         std::function<void()> operation);
    void cancel(const platform::Component& owner, std::string_view name);
    /// Cancels every timer of `owner` (destroyed).
    void cancelAll(const platform::Component& owner);
    bool isInvoking(const platform::Component& owner, std::string_view name) const;
    /// Calls each timer that is due, at most once each, in start order.
    void runTimers(double now);

    /// Drops everything (scene unload).
    void clear();

private:
    struct Running {
        platform::Component* owner;
        std::string name;
        platform::Sequence::Handle handle;
        std::uint64_t resumableFrom;  ///< first frame in which it may be resumed
        bool stopped = false;
        bool active = false;  ///< inside resume() right now: destroying it must wait
    };
    struct Timer {
        platform::Component* owner;
        std::string name;
        double next;
        double interval;
        std::function<void()> operation;
        double lastRun = -1.0;  ///< game time of the last call: a timer runs at most once per instant
        bool cancelled = false;
    };

    class Pass;

    void drive(Running& entry, double now);
    bool ready(platform::Sequence::Handle handle, double now) const;
    void arm(platform::Sequence::Handle handle, double now) const;
    /// Stops `entry` and destroys its coroutine frame now, unless the frame is running.
    void halt(Running& entry);
    void reportFailure(const Running& entry, const std::exception_ptr& error);
    void sweep();

    platform::Log& log_;
    std::vector<std::unique_ptr<Running>> sequences_;
    std::vector<std::unique_ptr<Timer>> timers_;
    int passDepth_ = 0;  ///< resumeDue and runTimers under way (a timer may start a sequence)
};

} // namespace engine::core
