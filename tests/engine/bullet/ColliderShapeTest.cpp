// Collider shapes: their sizes under scale, their defaults and fields from scene data, triangle meshes.
#include "engine/bullet/CapsuleCollider.h"
#include "engine/bullet/CylinderCollider.h"
#include "engine/bullet/MeshCollider.h"
#include "tests/engine/bullet/PhysicsFixture.h"

#include <functional>
#include <optional>
#include <typeinfo>

namespace tests {
namespace {

using engine::bullet::BoxCollider;
using engine::bullet::CapsuleCollider;
using engine::bullet::CylinderCollider;
using engine::bullet::MeshCollider;
using engine::bullet::RigidBodyComponent;
using engine::bullet::SphereCollider;
using platform::FieldKind;
using platform::FieldValue;
using platform::Vec3;

// These tests measure shapes from the outside: a ray cast into the world gives the height or the
// side of a collider, so the expected numbers are world coordinates and not stored fields. Shapes
// come either from typed constructors or, through `make`, from the registry by name. The mesh
// tests drop balls from the fixture onto a surface instead and count the lines the engine logs.
class ColliderShapeTest : public PhysicsFixture {
protected:
    /// Where a ray down the Y axis from y = 10 first meets something.
    std::optional<float> topAt(float x) {
        // The cast is 20 units long, so it covers y = 10 down to y = -10. A miss comes back as
        // nullopt.
        const auto hit = engine().physics().raycast({x, 10, 0}, {0, -1, 0}, 20.0f);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    }
    /// Where a ray along -X at height 0 from x = 10 first meets something.
    std::optional<float> side() {
        // The ray runs along y = 0, z = 0. A shape lifted clear of that line is missed even when
        // it is wide enough: a unit box centred at y = 1 starts at y = 0.5.
        const auto hit = engine().physics().raycast({10, 0, 0}, {-1, 0, 0}, 20.0f);
        return hit ? std::optional<float>(hit->point.x) : std::nullopt;
    }
    /// A component made by its registered name on a dormant object, with fields as scene data sets them.
    platform::Component* make(engine::core::SceneObject& object, const std::string& type,
                              const std::vector<std::pair<std::string, FieldValue>>& fields = {}) {
        const platform::ComponentType* t = registry.find(type);
        EXPECT_NE(t, nullptr) << type;
        platform::Component* component = object.attach(t->create());
        for (const auto& [name, value] : fields) {
            // Fields are looked up by name on the type and set after the component has been
            // attached.
            const platform::FieldInfo* field = t->field(name);
            EXPECT_NE(field, nullptr) << type << "." << name;
            // EXPECT_NE records a failure and goes on, so this check is what keeps an unknown
            // field name from being used. The remaining fields are still set.
            if (field) field->set(*component, value);
        }
        return component;
    }
    // The kind and the member that carries the value have to agree, so both helpers set them
    // together.
    static FieldValue vec(Vec3 v) {
        FieldValue value;
        value.kind = FieldKind::Vec3;
        value.vec = v;
        return value;
    }
    static FieldValue number(float n) {
        FieldValue value;
        value.kind = FieldKind::Float;
        value.number = n;
        return value;
    }
};

// A square of edge 10 in the XZ plane at height `y`, as two triangles.
std::vector<Vec3> square(float y) { return {{-5, y, -5}, {5, y, -5}, {5, y, 5}, {-5, y, 5}}; }

// One row of the size table. `top` and `side` are where the two rays should hit in world space; an
// empty `side` means the ray at height 0 must miss.
struct Shape {
    const char* name;
    std::function<void(platform::Object&)> make;
    Vec3 scale;
    float top;
    std::optional<float> side;
};

TEST_F(ColliderShapeTest, ShapesTakeTheirSizesTimesTheObjectsScale) {
    // Stretched box: edge 1 times 3 is 3 high, so its top is at 1.5. Off-centre and scaled: the
    // centre moves to 1 * 2 = 2 and the half edge is 1, giving 3. The sphere grows evenly by its
    // largest scale, 0.5 * 3 = 1.5. A capsule's height includes its caps: 3 / 2 = 1.5. The widened
    // cylinder reaches 0.5 * 2 = 1 along X.
    const Shape cases[] = {
        {"box", [](platform::Object& o) { o.addComponent<BoxCollider>(Vec3{2, 2, 2}); }, Vec3::one(), 1.0f, 1.0f},
        {"box stretched", [](platform::Object& o) { o.addComponent<BoxCollider>(Vec3::one()); }, {1, 3, 1}, 1.5f, 0.5f},
        {"box off-centre", [](platform::Object& o) { o.addComponent<BoxCollider>(Vec3::one(), Vec3{0, 1, 0}); },
         Vec3::one(), 1.5f, std::nullopt},
        {"box off-centre, scaled", [](platform::Object& o) { o.addComponent<BoxCollider>(Vec3::one(), Vec3{0, 1, 0}); },
         {2, 2, 2}, 3.0f, std::nullopt},
        {"sphere scaled", [](platform::Object& o) { o.addComponent<SphereCollider>(0.5f); }, {2, 2, 2}, 1.0f, 1.0f},
        {"sphere takes the largest scale", [](platform::Object& o) { o.addComponent<SphereCollider>(0.5f); },
         {1, 3, 1}, 1.5f, 1.5f},
        {"capsule", [](platform::Object& o) { o.addComponent<CapsuleCollider>(0.5f, 3.0f); }, Vec3::one(), 1.5f, 0.5f},
        {"capsule stretched", [](platform::Object& o) { o.addComponent<CapsuleCollider>(0.5f, 2.0f); }, {1, 2, 1}, 2.0f,
         0.5f},
        {"cylinder widened", [](platform::Object& o) { o.addComponent<CylinderCollider>(0.5f, 2.0f); }, {2, 1, 1},
         1.0f, 1.0f},
        {"mesh", [](platform::Object& o) { o.addComponent<MeshCollider>(square(0.25f), std::vector<int>{0, 1, 2, 0, 2, 3}); },
         Vec3::one(), 0.25f, std::nullopt},
        {"mesh scaled", [](platform::Object& o) { o.addComponent<MeshCollider>(square(0.25f), std::vector<int>{0, 1, 2, 0, 2, 3}); },
         {1, 2, 1}, 0.5f, std::nullopt},
    };
    for (const Shape& c : cases) {
        // Every case puts its shape at the origin, so the previous one has to be gone or the rays
        // could hit it instead.
        restart();
        platform::Object* object = spawn("Shape");
        // The scale is in place before the collider is made.
        object->setLocalScale(c.scale);
        c.make(*object);
        const auto top = topAt(0);
        ASSERT_TRUE(top) << c.name;
        EXPECT_NEAR(*top, c.top, 5e-3f) << c.name << ": top";
        const auto s = side();
        // Comparing presence first lets an expected miss pass, and makes it certain that `c.side`
        // holds a value whenever `s` does.
        ASSERT_EQ(s.has_value(), c.side.has_value()) << c.name << ": side";
        if (s) {
            EXPECT_NEAR(*s, *c.side, 5e-3f) << c.name << ": side";
        }
    }
}

TEST_F(ColliderShapeTest, SceneDataNamesTheTypesAndSetsTheirFields) {
    scenes.addScene("fields", [this](engine::core::Engine& e) {
        // The expected tops are half of the default heights: 0.5 for a box of edge 1, 1.0 for a
        // capsule or cylinder of height 2. The shapes stand at x = 10, 20, 30 and 40, clear of the
        // floor, which ends at x = 2.
        const std::pair<const char*, float> defaults[] = {
            {"BoxCollider", 0.5f}, {"SphereCollider", 0.5f}, {"CapsuleCollider", 1.0f}, {"CylinderCollider", 1.0f}};
        float x = 10;
        for (const auto& [type, top] : defaults) {
            engine::core::SceneObject* shape = e.createDormant(type, nullptr);
            shape->setLocalPosition({x, 0, 0});
            make(*shape, type);
            x += 10;
        }
        engine::core::SceneObject* floor = e.createDormant("Floor", nullptr);
        make(*floor, "BoxCollider", {{"size", vec({4, 1, 4})}});
        engine::core::SceneObject* ball = e.createDormant("Ball", nullptr);
        ball->setLocalPosition({0, 3, 0});
        make(*ball, "RigidBody", {{"mass", number(3)}});
        // The sphere's centre is one radius above the object's origin, so its lowest point is the
        // origin itself. At rest the object's y equals the floor's top, 0.5, and not 0.75.
        make(*ball, "SphereCollider", {{"radius", number(0.25f)}, {"center", vec({0, 0.25f, 0})}});
    });
    restart("fields");
    EXPECT_NEAR(*topAt(10), 0.5f, 2e-3f) << "BoxCollider's default size";
    EXPECT_NEAR(*topAt(20), 0.5f, 2e-3f) << "SphereCollider's default radius";
    EXPECT_NEAR(*topAt(30), 1.0f, 2e-3f) << "CapsuleCollider's default height";
    EXPECT_NEAR(*topAt(40), 1.0f, 2e-3f) << "CylinderCollider's default height";

    platform::Object* ball = engine().find("Ball");
    // Two seconds of game time, for a drop of 2.5 units and for settling.
    physicsSteps(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f) << "a sphere of radius 0.25 centred 0.25 above the origin";
    EXPECT_EQ(bodyOf(ball).mass(), 3.0f);
    // The platform's base types have registered names of their own, apart from the concrete
    // colliders.
    EXPECT_EQ(registry.nameOf(typeid(platform::RigidBody)), "RigidBody");
    EXPECT_EQ(registry.nameOf(typeid(platform::Collider)), "Collider");
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "CylinderCollider", "MeshCollider"}) {
        EXPECT_TRUE(registry.isA(type, [](const platform::Component& c) {
            return dynamic_cast<const platform::Collider*>(&c) != nullptr;
        })) << type;
        // The next line uses this field, so a missing one must end the test here.
        ASSERT_NE(registry.find(type)->field("isTrigger"), nullptr) << type;
        EXPECT_EQ(registry.find(type)->field("isTrigger")->type.kind, FieldKind::Bool) << type;
    }
}

TEST_F(ColliderShapeTest, ABallComesToRestOnAMeshAndBadTrianglesAreReportedAndSkipped) {
    platform::Object* ground = spawn("Ground");
    // The seven indices hold one good triangle (0, 1, 2), one that names vertex 7 of a four-vertex
    // mesh (0, 2, 7), and a single index left over.
    add<MeshCollider>(ground, square(0), std::vector<int>{0, 1, 2, 0, 2, 7, 1});
    EXPECT_EQ(log.count("MeshCollider on object \"Ground\""), 0) << "the shape is made at the first step";
    // Triangle 0, 1, 2 covers the half of the square where x is at least z. The point (2, -2) lies
    // over it; (-2, 2) lies over the half whose triangle was dropped.
    platform::Object* onValid = ball("OnValid", {2, 3, -2});
    platform::Object* onSkipped = ball("OnSkipped", {-2, 3, 2});
    physicsSteps(100);
    EXPECT_NEAR(onValid->position().y, 0.5f, 0.02f);
    EXPECT_LT(onSkipped->position().y, -1.0f) << "the triangle with a bad index is not there";
    EXPECT_EQ(log.count("MeshCollider on object \"Ground\": 1 triangles name vertices outside 0..3 and 1 indices"), 1);
}

TEST_F(ColliderShapeTest, AMeshOnADynamicBodyIsRefusedOnceAndStaysStatic) {
    platform::Object* rock = spawn("Rock");
    // A new body is non-kinematic, which is the combination the mesh refuses.
    RigidBodyComponent& body = *add<RigidBodyComponent>(rock);
    add<MeshCollider>(rock, square(0), std::vector<int>{0, 1, 2, 0, 2, 3});
    platform::Object* resting = ball("Ball", {0, 3, 0});
    physicsSteps(100);
    EXPECT_NEAR(resting->position().y, 0.5f, 0.02f) << "the mesh stays where it was made";
    EXPECT_EQ(log.count("MeshCollider on object \"Rock\": a triangle mesh cannot move with a non-kinematic "
                        "RigidBody; it stays static"),
              1);

    // Going kinematic and back sets up the refused combination a second time. Each change gets a
    // physics step of its own, so the engine has a chance to act on it before the next.
    body.setKinematic(true);
    physicsSteps(1);
    body.setKinematic(false);
    physicsSteps(1);
    // The text stops at the object's name, so any other complaint about this collider would be
    // counted too.
    EXPECT_EQ(log.count("MeshCollider on object \"Rock\""), 1) << "reported once per collider";
}

} // namespace
} // namespace tests
