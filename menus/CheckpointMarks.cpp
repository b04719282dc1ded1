// A flag where each checkpoint box was taken, with a "Checkpoint" line and a chime.
#include "menus/CheckpointMarks.h"

#include "menus/HudMessage.h"
#include "platform/World.h"

namespace menus {

// Works from a list made at start: the ground point is noted while the box still exists, since a
// removed box has no position to read. Each frame update looks for boxes that have gone and marks
// each once.
void CheckpointMarks::start() {
    boxes_.clear();
    for (platform::Object* box : world().findAllWithTag("resumebox")) {
        const platform::Vec3 at = box->position();
        // Half the height below the centre: a box at y 3 with scale 2 gives ground 2.
        boxes_.push_back({platform::ObjectRef(box), {at.x, at.y - box->lossyScale().y * 0.5f, at.z}});
    }
}

void CheckpointMarks::update() {
    for (Box& entry : boxes_) {
        const platform::Object* box = entry.box.get();
        // Counts from the frame the removal is requested, or once the reference is empty.
        if (entry.taken || (box && !box->destroyRequested())) continue;
        entry.taken = true;
        ++taken_;
        if (!flag.name.empty()) world().instantiate(flag, entry.ground, platform::Quat{});
        if (HudMessage* message = HudMessage::find(world())) message->show("Checkpoint");
        if (platform::AudioSource* chime = sound.get()) chime->play();
    }
}

} // namespace menus
