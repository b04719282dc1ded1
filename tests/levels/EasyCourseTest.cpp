// The easy courses forgive: kerbs close every side of the way, no rise point stands by an open
// edge, and each rise point is followed by a flat stretch free of deadly ground. Checked from
// the scene data of each easy level, as the builder wrote it.
#include "level/PlatformMover4.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace tests {
namespace {

using platform::Quat;
using platform::Vec3;

// A box as the scene places it: the unit cube under the object's transform.
struct Box {
    std::string name;
    Vec3 position;
    Quat rotation;
    Vec3 scale;

    explicit Box(const platform::Object& o)
        : name(o.name()), position(o.position()), rotation(o.rotation()), scale(o.lossyScale()) {}
    /// `p` in the box's own axes, in world units from its centre.
    Vec3 local(Vec3 p) const { return rotation.inverse() * (p - position); }
    Vec3 world(Vec3 l) const { return position + rotation * l; }
    bool contains(Vec3 p, float slack = 0.02f) const {
        const Vec3 l = local(p);
        return std::fabs(l.x) <= scale.x / 2 + slack && std::fabs(l.y) <= scale.y / 2 + slack &&
               std::fabs(l.z) <= scale.z / 2 + slack;
    }
    /// `p` lies on this floor's top, or a small step above it (the ball would only drop onto
    /// it), or `under` below it (roofed by it, where the way passes beneath).
    bool carries(Vec3 p, float step = 0.6f, float under = 1.5f) const {
        const Vec3 l = local(p);
        return std::fabs(l.x) <= scale.x / 2 + 0.02f && std::fabs(l.z) <= scale.z / 2 + 0.02f &&
               l.y - scale.y / 2 > -under && l.y - scale.y / 2 < step;
    }
    bool flat() const { return (rotation * Vec3::up()).y > 0.999f; }
};

std::string text(Vec3 v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class EasyCourseTest : public GameFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        load(GetParam());
        step(1);
        for (platform::Object* root : engine().roots()) {
            for (std::size_t i = 0; i < root->childCount(); ++i) {
                const platform::Object& child = *root->child(i);
                if (root->name() == "Course") (child.name().rfind("Floor", 0) == 0 ? floors : walls).emplace_back(child);
                if (root->name() == "Kerbs") kerbs.emplace_back(child);
            }
            if (root->name() == "AutopilotRoute") {
                for (std::size_t i = 0; i < root->childCount(); ++i) route.push_back(root->child(i)->position());
            }
        }
        for (platform::Object* deadly : engine().findAllWithTag("deathground")) deathground.emplace_back(*deadly);
        for (platform::Object* root : engine().roots()) {
            if (root->name() != "Platforms") continue;
            for (std::size_t i = 0; i < root->childCount(); ++i) {
                const platform::Object& moving = *root->child(i);
                if (const auto* mover = moving.getComponent<level::PlatformMover4>()) {
                    // A kerb's width beside the platform stays open with it: a kerb there would rub it.
                    platforms.push_back({mover->waypoints, moving.lossyScale() * 0.5f + Vec3{0.8f, 0.0f, 0.8f}});
                }
            }
        }
    }

    bool kerbed(Vec3 p, Vec3 up) const {
        for (const Box& kerb : kerbs) {
            if (kerb.contains(p + up * 0.15f)) return true;
        }
        return false;
    }
    /// Just past the edge stands a wall of the course, or a moving platform's run reaches over it.
    bool walled(Vec3 beyond, Vec3 up) const {
        for (const Box& wall : walls) {
            if (wall.contains(beyond + up * 0.15f)) return true;
        }
        for (const PlatformRun& run : platforms) {
            for (std::size_t i = 1; i < run.waypoints.size(); ++i) {
                const Vec3 a = run.waypoints[i - 1];
                const Vec3 b = run.waypoints[i];
                const Vec3 lo{std::min(a.x, b.x) - run.half.x, std::min(a.y, b.y) - 1.5f, std::min(a.z, b.z) - run.half.z};
                const Vec3 hi{std::max(a.x, b.x) + run.half.x, std::max(a.y, b.y) + 1.5f, std::max(a.z, b.z) + run.half.z};
                if (beyond.x >= lo.x && beyond.x <= hi.x && beyond.y >= lo.y && beyond.y <= hi.y && beyond.z >= lo.z &&
                    beyond.z <= hi.z) {
                    return true;
                }
            }
        }
        return false;
    }
    bool onOtherFloor(Vec3 p, const Box& self) const {
        for (const Box& floor : floors) {
            if (floor.name != self.name && floor.carries(p)) return true;
        }
        return false;
    }
    bool routeCrosses(Vec3 a, Vec3 b, float height) const {
        for (std::size_t i = 1; i < route.size(); ++i) {
            const Vec3 p = route[i - 1];
            const Vec3 q = route[i];
            if (std::fabs(p.y - height) > 2.5f && std::fabs(q.y - height) > 2.5f) continue;
            const auto cross = [](Vec3 o, Vec3 u, Vec3 v) { return (u.x - o.x) * (v.z - o.z) - (u.z - o.z) * (v.x - o.x); };
            if (cross(a, b, p) * cross(a, b, q) < 0.0f && cross(p, q, a) * cross(p, q, b) < 0.0f) return true;
        }
        return false;
    }

    /// Points every quarter unit along each side of each floor's top, a kerb's half width in,
    /// with whether the side is a way's end (the route leaves the floor across it).
    struct EdgePoint {
        Vec3 at;
        Vec3 beyond;  ///< just past the edge, off this floor
        Vec3 up;
        const Box* floor;
        bool wayEnd;
    };
    std::vector<EdgePoint> edges() const {
        std::vector<EdgePoint> points;
        for (const Box& floor : floors) {
            const float hx = floor.scale.x / 2;
            const float hz = floor.scale.z / 2;
            const float top = floor.scale.y / 2;
            const Vec3 up = floor.rotation * Vec3::up();
            const Vec3 corners[] = {{-hx, top, -hz}, {hx, top, -hz}, {hx, top, hz}, {-hx, top, hz}};
            for (int side = 0; side < 4; ++side) {
                const Vec3 a = corners[side];
                const Vec3 b = corners[(side + 1) % 4];
                const Vec3 inward = Vec3{-(a.x + b.x), 0.0f, -(a.z + b.z)}.normalized() * 0.15f;
                const bool end = routeCrosses(floor.world(a), floor.world(b), floor.position.y);
                const int steps = std::max(1, static_cast<int>((b - a).length() / 0.25f));
                for (int s = 0; s <= steps; ++s) {
                    const Vec3 l = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
                    points.push_back({floor.world(l + inward), floor.world(l - inward), up, &floor, end});
                }
            }
        }
        return points;
    }
    /// An edge point the ball could roll off at: neither kerbed nor leading onto another floor.
    bool open(const EdgePoint& e) const {
        return !kerbed(e.at, e.up) && !onOtherFloor(e.beyond, *e.floor) && !walled(e.beyond, e.up);
    }

    struct PlatformRun {
        std::vector<Vec3> waypoints;
        Vec3 half;
    };
    std::vector<Box> floors;
    std::vector<Box> walls;
    std::vector<Box> kerbs;
    std::vector<PlatformRun> platforms;
    std::vector<Box> deathground;
    std::vector<Vec3> route;
};

TEST_P(EasyCourseTest, KerbsCloseEverySideOfTheWay) {
    ASSERT_FALSE(floors.empty());
    ASSERT_FALSE(kerbs.empty());
    int gaps = 0;
    for (const EdgePoint& e : edges()) {
        if (e.wayEnd || !open(e)) continue;
        if (++gaps <= 5) ADD_FAILURE() << GetParam() << ": the side of " << e.floor->name << " is open at " << text(e.at);
    }
    EXPECT_EQ(gaps, 0) << GetParam() << ": open points along the sides of the way";
}

TEST_P(EasyCourseTest, RisePointsStandClearOfOpenEdgesWithAFlatSafeStretchAhead) {
    const std::vector<EdgePoint> points = edges();
    constexpr float clearance = 2.5f;
    constexpr float stretch = 4.0f;
    for (const char* tag : {"resumebox", "detekcnideska", "zelenabedna", "cervenabedna", "fialovabedna", "zlutabedna",
                            "modrabedna", "bilabedna", "azurovabedna", "oranzovabedna"}) {
        for (platform::Object* riser : engine().findAllWithTag(tag)) {
            const Vec3 at = riser->position();
            for (const EdgePoint& e : points) {
                if (flatDistance(e.at, at) < clearance && std::fabs(e.at.y - at.y) < 1.5f && open(e)) {
                    ADD_FAILURE() << GetParam() << ": " << riser->name() << " at " << text(at) << " stands "
                                  << flatDistance(e.at, at) << " from an open edge of " << e.floor->name << " at " << text(e.at);
                    break;
                }
            }
            // The way ahead: along the route from the way-point nearest the rise point.
            std::size_t nearest = 0;
            for (std::size_t i = 0; i < route.size(); ++i) {
                if (Vec3::distance(route[i], at) < Vec3::distance(route[nearest], at)) nearest = i;
            }
            Vec3 here = at;
            float walked = 0.0f;
            bool safe = true;
            for (std::size_t i = nearest; i < route.size() && walked < stretch && safe; ++i) {
                const Vec3 towards = route[i];
                while (safe && walked < stretch && flatDistance(here, towards) > 0.25f) {
                    const Vec3 step = Vec3{towards.x - here.x, 0.0f, towards.z - here.z}.normalized() * 0.25f;
                    here = here + step;
                    walked += 0.25f;
                    const Vec3 ground{here.x, at.y, here.z};
                    bool flatFloor = false;
                    for (const Box& floor : floors) {
                        for (float drop = 0.0f; drop < 1.6f && !flatFloor; drop += 0.1f) {
                            flatFloor = floor.flat() && floor.carries(ground - Vec3{0.0f, drop, 0.0f}, 0.3f, 0.3f) &&
                                        std::fabs(floor.world({0, floor.scale.y / 2, 0}).y - (ground.y - drop)) < 0.35f;
                        }
                    }
                    EXPECT_TRUE(flatFloor) << GetParam() << ": no flat floor " << walked << " ahead of " << riser->name()
                                           << ", at " << text(ground);
                    for (const Box& deadly : deathground) {
                        EXPECT_FALSE(deadly.contains(ground, 0.6f))
                            << GetParam() << ": deadly " << deadly.name << " " << walked << " ahead of " << riser->name();
                    }
                    safe = flatFloor;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EasyLevels, EasyCourseTest,
                         ::testing::Values("level1e", "level2e", "level3e", "level4e", "level5e", "level6e", "level7e",
                                           "level8e"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tests
