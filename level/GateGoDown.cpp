// A gate that a detection board opens: it sinks into the floor, a fixed step per frame.
#include "level/GateGoDown.h"

#include "platform/World.h"

namespace level {

namespace {

constexpr platform::Vec3 sinkStep{0.0f, -0.015f, 0.0f};
// Any wait of game time resumes on the next frame that advances it, and never while paused.
constexpr float stepWaitSeconds = 0.000001f;

} // namespace

void GateGoDown::describe(platform::FieldList<GateGoDown>& f) { f.field("jakdolu", &GateGoDown::jakdolu); }

void GateGoDown::JedDolu() {
    if (uzJede) return;
    startSequence("JedDoluCor", JedDoluCor());
}

platform::Sequence GateGoDown::JedDoluCor() {
    uzJede = true;
    for (std::int32_t i = 0; i < jakdolu; ++i) {
        object().setPosition(object().position() + object().rotation() * sinkStep);
        // Waited out by hand: the engine counts a game-time wait this short as over at once,
        // paused or not, and the gate must halt with the game.
        const float steppedAt = world().time().time();
        platform::WaitUntil nextStep{[this, steppedAt] { return world().time().time() - steppedAt >= stepWaitSeconds; }};
        co_await nextStep;
    }
    jeDole = true;
}

} // namespace level
