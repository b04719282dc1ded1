// The see-through ball that rolls the player's quickest finished run of the level beside them.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Store.h"
#include "platform/World.h"

#include <vector>

namespace ball {

/// On the ball. As the level starts it asks the recorded plays (platform::Replays) for the path
/// of the quickest finished run of this level and, when there is one, makes a see-through twin of
/// the ball that is where that run's ball was at the same reading of the level's clock. The twin
/// is drawn only: it has no body, collider or tag, so nothing touches, triggers or follows it.
/// None is made while the setting is off, in a run that goes on from a saved checkpoint (its
/// clock began in another play) or while a replay is watched. Scene field: look, the template of
/// the twin (its renderer's colour, clearness and shine; it takes the ball's texture and size),
/// which must hold nothing but what draws it.
class BestRunGhost final : public platform::Component {
public:
    static void describe(platform::FieldList<BestRunGhost>& f) { f.field("look", &BestRunGhost::look); }

    /// The name of the twin's object.
    static constexpr const char* objectName = "BestRunGhost";
    /// Whether the setting shows the twin (see controller::keys::bestRunGhost).
    static bool shown(const platform::Store& store);
    static void choose(platform::Store& store, bool on);
    /// Where `path` (a point per physics step) is after `steps` steps: between two points a
    /// straight blend of them, before the first the first, after the last the last.
    static platform::Vec3 pointAt(const std::vector<platform::Vec3>& path, double steps);

    void start() override;
    void update() override;
    void onDestroy() override;

    platform::TemplateRef look;

    /// The twin, while there is one.
    platform::Object* ghost() const { return ghost_.get(); }

private:
    void makeGhost();
    void roll(platform::Object& ghost, platform::Vec3 to);

    std::vector<platform::Vec3> path_;
    platform::ObjectRef ghost_;
    float radius_ = 0.5f;
};

} // namespace ball
