// Timed sequences and repeating timers under time scales 1 and 0.
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>

namespace tests {
namespace {

using ::testing::ElementsAre;

// A component whose sequences note the frame at which each of their steps runs.
class Stepper : public platform::Component {
public:
    // One entry per step, as "what@frame", so a test can check order and timing together.
    std::vector<std::string> notes;

    std::uint64_t frame() const { return world().time().frameCount(); }
    void note(const std::string& what) { notes.push_back(what + "@" + std::to_string(frame())); }

    // Notes once before each wait and once after the last, so a full run of `count` waits leaves
    // count + 1 notes.
    platform::Sequence frames(int count) {
        for (int i = 0; i < count; ++i) {
            note("frame" + std::to_string(i));
            co_await platform::NextFrame{};
        }
        note("end");
    }
    platform::Sequence seconds(float s) {
        note("before");
        co_await platform::WaitSeconds{s};
        note("after");
    }
    // Awaited by outer(); its own wait has to hold up the parent too.
    platform::Sequence inner() {
        note("inner");
        co_await platform::NextFrame{};
        note("inner done");
    }
    platform::Sequence outer() {
        note("outer");
        co_await inner();
        note("outer done");
    }
    // Waits first, so the exception comes out of a resume during a frame and not out of the
    // starting call.
    platform::Sequence failing() {
        co_await platform::NextFrame{};
        throw std::runtime_error("boom");
    }
    // The flag is held by reference and read at each check, so the caller's variable must outlive
    // the sequence.
    platform::Sequence until(bool& flag) {
        co_await platform::WaitUntil{[&flag] { return flag; }};
        note("flag");
    }
};

// Notes into `events` when it goes: a coroutine frame's local, or a component's member.
struct Witness {
    // Build a Witness in place: a copy would have its own destructor and add a second note.
    std::vector<std::string>* events;
    const char* what;
    ~Witness() { events->push_back(what); }
};

// A component that records when it is freed, and whose sequences record when their frames go.
class Holder : public platform::Component {
public:
    explicit Holder(std::vector<std::string>& events) : freed_{&events, "component freed"} {}

    // The loop has no exit, so `local` can only go when the suspended frame itself is destroyed.
    // That makes its note proof that the frame was freed.
    platform::Sequence holding(std::vector<std::string>& events) {
        const Witness local{&events, "frame destroyed"};
        for (;;) co_await platform::NextFrame{};
    }
    // Has to be started under the name "self", or the stop finds nothing to end. The stop is
    // called while the coroutine is running, so its frame can't be freed until it suspends again;
    // the last note appears only if it is wrongly resumed after that.
    platform::Sequence stopsItself(std::vector<std::string>& events) {
        const Witness local{&events, "frame destroyed"};
        co_await platform::NextFrame{};
        stopSequence("self");
        co_await platform::NextFrame{};
        events.push_back("ran on after its stop");
    }
    // Here the condition throws, not the coroutine body. The lambda spells out bool because a body
    // that only throws would be deduced as void.
    platform::Sequence badCondition() {
        co_await platform::WaitUntil{[]() -> bool { throw std::runtime_error("no such door"); }};
    }

private:
    // Destroyed with the component, which puts the component's end into the same list as the
    // frames' ends.
    Witness freed_;
};

// Gives each test a started Stepper on the object "Owner". Because SetUp uses up frame 0, the
// tests begin at frame count 1, and the frame numbers they expect build on that.
class SequenceTest : public EngineFixture {
protected:
    void SetUp() override {
        owner = spawn("Owner");
        stepper = add<Stepper>(owner);
        step();  // frame 0 done: the component has started
    }
    // Borrowed from the scene: both pointers dangle once another scene has replaced this one, so
    // look the object up by name afterwards.
    platform::Object* owner = nullptr;
    Stepper* stepper = nullptr;
    /// What the Holders and their frames noted as they went; outlives the game.
    std::vector<std::string> events;
};

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitThenOnceAFrame) {
    stepper->startSequence("frames", stepper->frames(2));  // started outside a frame, frame count 1
    // Frame 1 resumes the first wait and frame 2 the second; by the third step the sequence is
    // over and adds nothing.
    step(3);
    EXPECT_THAT(stepper->notes, ElementsAre("frame0@1", "frame1@1", "end@2"));
}

TEST_F(SequenceTest, WaitSecondsFollowsGameTimeAndFreezesAtTimeScaleZero) {
    stepper->startSequence("wait", stepper->seconds(1.0f));
    step(59);
    EXPECT_THAT(stepper->notes, ElementsAre("before@1")) << "59 frames of 1/60 s are less than 1 s";
    engine().time().setTimeScale(0.0f);
    // 600 frames pass here, numbers 60 to 659. The wait still lacks one frame of game time, which
    // frame 660 supplies.
    advance(10.0);
    EXPECT_THAT(stepper->notes, ElementsAre("before@1")) << "no game time passes at time scale 0";
    engine().time().setTimeScale(1.0f);
    step(1);
    EXPECT_THAT(stepper->notes, ElementsAre("before@1", "after@660"));
}

TEST_F(SequenceTest, EvenATinyWaitNeedsGameTimeToPass) {
    engine().time().setTimeScale(0.0f);
    stepper->startSequence("tiny", stepper->seconds(1e-6f));
    std::vector<std::uint64_t> calls;
    stepper->invokeRepeating("tick", 0.0f, 1e-6f, [&] { calls.push_back(engine().time().frameCount()); });
    step(30);
    EXPECT_EQ(stepper->notes.size(), 1u) << "a frozen game must not end a wait of 1 microsecond";
    EXPECT_EQ(calls.size(), 1u) << "a timer without delay is due at once, and then only as game time passes";
    engine().time().setTimeScale(1.0f);
    // One frame of 1/60 s holds thousands of 1 microsecond intervals, yet the timer fires once and
    // does not catch up.
    step(1);
    EXPECT_EQ(stepper->notes.size(), 2u);
    EXPECT_EQ(calls.size(), 2u) << "at most once a frame";
}

TEST_F(SequenceTest, HalfTimeScaleDoublesTheWait) {
    engine().time().setTimeScale(0.5f);
    stepper->startSequence("wait", stepper->seconds(1.0f));
    // At half scale a frame adds 1/120 s, so 119 frames fall just short of 1 s and the next one
    // reaches it.
    step(119);
    EXPECT_EQ(stepper->notes.size(), 1u);
    step(1);
    EXPECT_EQ(stepper->notes.size(), 2u);
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndBeforeTheParentGoesOn) {
    stepper->startSequence("outer", stepper->outer());
    step(2);
    // The child starts within the parent's own step, and the parent goes on in the same frame in
    // which the child ends; nesting costs no extra frame.
    EXPECT_THAT(stepper->notes, ElementsAre("outer@1", "inner@1", "inner done@1", "outer done@1"));
}

TEST_F(SequenceTest, StopByNameHidingAndDestroyingEndSequences) {
    stepper->startSequence("a", stepper->frames(100));
    stepper->startSequence("b", stepper->frames(100));
    step();
    stepper->stopSequence("a");
    step();
    EXPECT_EQ(engine().sequenceCount(), 1u);
    // The count is read without a step in between, so hiding has to end the sequences at once.
    owner->setActive(false);
    EXPECT_EQ(engine().sequenceCount(), 0u) << "hiding the object stops its sequences";

    owner->setActive(true);
    stepper->startSequence("c", stepper->frames(100));
    engine().destroy(*owner);
    step();
    EXPECT_EQ(engine().sequenceCount(), 0u);
}

TEST_F(SequenceTest, AFailingSequenceIsLoggedAndDropped) {
    stepper->startSequence("failing", stepper->failing());
    // The first step throws; the second shows that the dropped sequence is not resumed and logged
    // again.
    step(2);
    EXPECT_EQ(log.count("sequence \"failing\" on object \"Owner\" stopped: boom"), 1);
    EXPECT_EQ(engine().sequenceCount(), 0u);
}

TEST_F(SequenceTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    stepper->startSequence("until", stepper->until(flag));
    step(5);
    // Set between frames 5 and 6, so the check in frame 6 is the first to see it.
    flag = true;
    step(1);
    EXPECT_THAT(stepper->notes, ElementsAre("flag@6"));
}

TEST_F(SequenceTest, RepeatingTimerFiresAfterItsDelayThenEveryIntervalOnGameTime) {
    std::vector<std::uint64_t> calls;
    stepper->invokeRepeating("tick", 0.5f, 0.25f, [&] { calls.push_back(engine().time().frameCount()); });
    advance(1.0);  // frames 1..60: due at 0.5, 0.75, 1.0 s
    EXPECT_THAT(calls, ElementsAre(30u, 45u, 60u));

    engine().time().setTimeScale(0.0f);
    advance(2.0);
    EXPECT_EQ(calls.size(), 3u) << "timers stand still with game time";
    engine().time().setTimeScale(1.0f);

    owner->setActive(false);
    // 15 frames bring game time from 1.0 to 1.25 s, when the fourth call is due. The frozen 2 s
    // did not move that moment.
    advance(0.25);
    EXPECT_EQ(calls.size(), 4u) << "hiding the object does not stop its timers";
    EXPECT_TRUE(stepper->isInvoking("tick"));
    stepper->cancelInvoke("tick");
    EXPECT_FALSE(stepper->isInvoking("tick"));
    advance(1.0);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SequenceTest, TimerWithoutIntervalIsRefused) {
    // The delay of 0 is fine, as other tests use it; the interval of 0 is what gets refused.
    stepper->invokeRepeating("never", 0.0f, 0.0f, [] {});
    EXPECT_FALSE(stepper->isInvoking("never"));
    EXPECT_EQ(log.count("invokeRepeating \"never\" on object \"Owner\": the interval must be more than 0"), 1);
}

TEST_F(SequenceTest, AThrowingTimerOrConditionIsLoggedOnceAndTheFrameGoesOn) {
    Holder* holder = add<Holder>(owner, events);
    int good = 0;
    // Registered before "good" on purpose: the exception must not keep later timers from running
    // in the same frame.
    stepper->invokeRepeating("bad", 0.0f, 0.1f, [] { throw std::runtime_error("tick failed"); });
    stepper->invokeRepeating("good", 0.0f, 0.1f, [&good] { ++good; });
    holder->startSequence("until", holder->badCondition());
    stepper->startSequence("frames", stepper->frames(100));
    step(2);
    // Started after two frames, so "self" stops itself in the first frame of the advance below.
    holder->startSequence("self", holder->stopsItself(events));
    advance(1.0);
    EXPECT_EQ(log.count("repeating timer \"bad\" on object \"Owner\" failed: tick failed"), 1)
        << "a failing timer is stopped, not logged at every interval";
    EXPECT_FALSE(stepper->isInvoking("bad"));
    EXPECT_EQ(good, 11) << "the timer after the failing one still runs at 0, 0.1 .. 1.0 s";
    EXPECT_EQ(log.count("sequence \"until\" on object \"Owner\" stopped: no such door"), 1);
    // One note at the start plus one for each of the 2 + 60 frames.
    EXPECT_EQ(stepper->notes.size(), 63u) << "the sequences resumed in every frame";
    EXPECT_EQ(events, std::vector<std::string>{"frame destroyed"})
        << "a sequence stopped during a pass is freed when the pass ends, failures or not";
    // Only "frames" is left: "until" was dropped on its error and "self" was stopped.
    EXPECT_EQ(engine().sequenceCount(), 1u);
}

TEST_F(SequenceTest, AStoppedSequenceGoesBeforeItsComponent) {
    // Clears the list after checking, so the next case starts without old notes.
    const auto expectOrder = [&](const char* how) {
        EXPECT_EQ(events, (std::vector<std::string>{"frame destroyed", "component freed"})) << how;
        events.clear();
    };
    platform::Object* doomed = spawn("Doomed");
    Holder* holder = add<Holder>(doomed, events);
    step();
    holder->startSequence("hold", holder->holding(events));
    step();
    engine().destroy(*doomed);
    step();
    expectOrder("destroyed object");

    doomed = spawn("Hidden");
    holder = add<Holder>(doomed, events);
    step();
    holder->startSequence("hold", holder->holding(events));
    doomed->setActive(false);
    // No step has run since the hiding. "component freed" is absent because the hidden object
    // still exists, and its holder is freed later with the scene.
    EXPECT_EQ(events, std::vector<std::string>{"frame destroyed"}) << "hiding stops the sequence and frees its frame";
    events.clear();

    holder = add<Holder>(spawn("Unloaded"), events);
    step();
    holder->startSequence("hold", holder->holding(events));
    scenes.addScene("other");
    ASSERT_TRUE(engine().load("other"));
    step();
    // The two are the hidden object's holder and the one on "Unloaded".
    EXPECT_EQ(std::count(events.begin(), events.end(), "component freed"), 2) << "both holders go with the scene";
    EXPECT_EQ(events.front(), "frame destroyed") << "the frame goes before either holder";
}

TEST_F(SequenceTest, TimeSinceLevelLoadRestartsWithTheScene) {
    advance(1.0);
    // The extra 1/60 s is the frame that SetUp ran.
    EXPECT_NEAR(engine().time().timeSinceLevelLoad(), 1.0 + 1.0 / 60.0, 1e-4);
    scenes.addScene("other");
    ASSERT_TRUE(engine().load("other"));
    EXPECT_EQ(engine().activeName(), "test") << "the switch happens at the end of the frame";
    step();
    EXPECT_EQ(engine().activeName(), "other");
    EXPECT_EQ(engine().activeIndex(), 1);
    // The switch comes at the end of the step, so no frame of the new scene has added time yet.
    EXPECT_FLOAT_EQ(engine().time().timeSinceLevelLoad(), 0.0f);
    EXPECT_EQ(engine().find("Owner"), nullptr) << "nothing survives a scene load";
}

TEST_F(SequenceTest, AFailedSceneLoadKeepsTheCurrentScene) {
    scenes.addScene("broken");
    scenes.failScene("broken", "broken.json: object \"X\": expected a name");
    // An unknown name is refused in the call itself. A known scene that can't be read is accepted
    // and fails only at the end of the frame.
    EXPECT_FALSE(engine().load("missing"));
    EXPECT_EQ(log.count("load scene \"missing\": the build has no such scene"), 1);
    ASSERT_TRUE(engine().load("broken"));
    step();
    EXPECT_EQ(engine().activeName(), "test");
    // Compares pointers: the very same object must remain, not a reloaded one with its name.
    EXPECT_EQ(engine().find("Owner"), owner);
    EXPECT_EQ(log.count("load scene \"broken\" failed: broken.json: object \"X\": expected a name"), 1);
}

} // namespace
} // namespace tests
