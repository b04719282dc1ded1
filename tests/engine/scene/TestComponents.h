// Small components with a field of every kind, for the scene-file loader's tests.
#pragma once

#include "platform/Fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tests::scene {

struct Door : platform::Component {
    float speed = 1.0f;
    std::int32_t count = 0;
    bool open = false;
    std::string label = "default";
    platform::Vec3 offset;
    platform::Quat turn;
    platform::Color tint;
    platform::ObjectRef target;

    static void describe(platform::FieldList<Door>& f) {
        f.field("speed", &Door::speed)
            .field("count", &Door::count)
            .field("open", &Door::open)
            .field("label", &Door::label)
            .field("offset", &Door::offset)
            .field("turn", &Door::turn)
            .field("tint", &Door::tint)
            .field("target", &Door::target);
    }
};

// A Door by inheritance: Component fields asking for a Door must accept it.
struct SlidingDoor : Door {
    float travel = 0.0f;
    static void describe(platform::FieldList<SlidingDoor>& f) { f.field("travel", &SlidingDoor::travel); }
};

struct Lamp : platform::Component {
    float brightness = 1.0f;
    static void describe(platform::FieldList<Lamp>& f) { f.field("brightness", &Lamp::brightness); }
};

struct Switch : platform::Component {
    platform::Ref<Door> door;
    std::vector<platform::ObjectRef> lamps;
    std::vector<float> delays;
    platform::TemplateRef spawn;
    platform::SoundRef sound;
    platform::TextureRef picture;

    static void describe(platform::FieldList<Switch>& f) {
        f.field("door", &Switch::door)
            .field("lamps", &Switch::lamps)
            .field("delays", &Switch::delays)
            .field("spawn", &Switch::spawn)
            .field("sound", &Switch::sound)
            .field("picture", &Switch::picture);
    }
};

// Objects carry several of these, as the ball carries several audio sources.
struct Speaker : platform::Component {
    platform::SoundRef clip;
    float volume = 1.0f;
    static void describe(platform::FieldList<Speaker>& f) { f.field("clip", &Speaker::clip).field("volume", &Speaker::volume); }
};

// A type with its own check at load: a route needs a point to go to.
struct Route : platform::Component {
    std::vector<platform::Vec3> points;
    static void describe(platform::FieldList<Route>& f) { f.field("points", &Route::points); }
    static std::string check(const Route& route) { return route.points.empty() ? "expected at least one point" : ""; }
};

inline void registerTestComponents(platform::ComponentRegistry& registry) {
    registry.add<Door>("Door");
    registry.add<SlidingDoor>("SlidingDoor");
    registry.add<Lamp>("Lamp");
    registry.add<Switch>("Switch");
    registry.add<Speaker>("Speaker");
    registry.add<Route>("Route");
}

} // namespace tests::scene
