// A teleport: sends the ball to its destination behind a fade-in, and makes that the rise point.
#pragma once

#include "ball/OrvPlayer.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Object.h"

namespace level {

/// On an object with a trigger volume and an audio source. When the ball ("aPlayer") enters, it
/// plays the sound, starts the controller's fade-in on its own object, puts the ball at the world
/// position of `destination` and makes that the ball's rise point. Every entry does all of it, a
/// second fade-in too. Without a sound it stays silent. Scene field: destination.
class Teleport final : public platform::Component {
public:
    static void describe(platform::FieldList<Teleport>& f);

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

    platform::ObjectRef destination;

private:
    platform::Ref<platform::AudioSource> audio_;
    platform::Ref<ball::OrvPlayer> player_;
};

} // namespace level
