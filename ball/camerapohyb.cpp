// The rigid follow camera: a fixed offset from the ball, and back to the menu after a fall out.
#include "ball/camerapohyb.h"

#include "platform/World.h"

namespace ball {

namespace {
constexpr float fallOutHeight = -1000.0f;
constexpr int menuScene = 0;
} // namespace

void camerapohyb::describe(platform::FieldList<camerapohyb>& f) {
    f.field("Orvplayer", &camerapohyb::Orvplayer)
        .field("origCameraOffset", &camerapohyb::origCameraOffset)
        .field("actualCameraOffset", &camerapohyb::actualCameraOffset);
}

void camerapohyb::start() {
    Orvplayer = world().find("aPlayer");
    actualCameraOffset = object().position();
    origCameraOffset = actualCameraOffset;
    if (const platform::Object* ball = Orvplayer.get()) object().setPosition(ball->position() + actualCameraOffset);
}

// Placed after the frame's sequences, not in the frame step before them: a rise moves the ball in a
// sequence, and a camera placed earlier would show the death spot for one more frame.
void camerapohyb::lateUpdate() {
    const platform::Object* ball = Orvplayer.get();
    if (!ball) {
        world().log().error("Orvplayer not assigned!");
        return;
    }
    object().setPosition(ball->position() + actualCameraOffset);
    if (object().position().y < fallOutHeight) world().scenes().load(menuScene);
}

} // namespace ball
