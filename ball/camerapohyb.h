// The rigid follow camera: a fixed offset from the ball, and back to the menu after a fall out.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace ball {

/// On the level camera. When the scene starts it reads its own world position as its offset
/// from the ball ("aPlayer"); each frame it stands at the ball's position + `actualCameraOffset`
/// with the rotation the scene gave it, and once its height is below -1000 it loads the menu
/// scene (build index 0), saving nothing. Without a ball it writes the error line
/// "Orvplayer not assigned!" each frame and stays put.
class camerapohyb final : public platform::Component {
public:
    static void describe(platform::FieldList<camerapohyb>& f);

    void start() override;
    void lateUpdate() override;

    platform::ObjectRef Orvplayer;
    /// The camera's world position at scene start; kept, not used afterwards.
    platform::Vec3 origCameraOffset;
    platform::Vec3 actualCameraOffset;
};

} // namespace ball
