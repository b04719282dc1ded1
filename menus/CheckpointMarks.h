// A flag where each checkpoint box was taken, with a "Checkpoint" line and a chime.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Resources.h"

#include <vector>

namespace menus {

/// On an object of the controller's template. When the scene starts it notes every checkpoint
/// box (tag "resumebox"); the ball takes a box by touching it, which removes the box, and from
/// that frame a copy of `flag` stands on the ground where the box was, the HudMessage says
/// "Checkpoint" and `sound` plays. The boxes themselves stay hidden: the flag is its own object.
/// Scene fields: flag (a template), sound (an audio source).
class CheckpointMarks final : public platform::Component {
public:
    static void describe(platform::FieldList<CheckpointMarks>& f) {
        f.field("flag", &CheckpointMarks::flag).field("sound", &CheckpointMarks::sound);
    }

    void start() override;
    void update() override;

    platform::TemplateRef flag;
    platform::Ref<platform::AudioSource> sound;
    /// How many boxes have been taken in this scene.
    int taken() const { return taken_; }

private:
    struct Box {
        platform::ObjectRef box;
        platform::Vec3 ground;
        bool taken = false;
    };
    std::vector<Box> boxes_;
    int taken_ = 0;
};

} // namespace menus
