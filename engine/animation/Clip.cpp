// One animation clip: keyframed transforms of an object's named child parts over a length of time.
#include "engine/animation/Clip.h"

#include <algorithm>
#include <cassert>

namespace engine::animation {

namespace {

// The index of the last key at or before `time`, and how far it is towards the next one (0..1).
template <class V> std::pair<std::size_t, float> bracket(const std::vector<Key<V>>& keys, float time) {
    assert(!keys.empty() && "sampling an empty channel");
    if (time <= keys.front().time) return {0, 0.0f};
    if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key<V>& key) { return t < key.time; });
    const std::size_t next = static_cast<std::size_t>(after - keys.begin());
    const Key<V>& a = keys[next - 1];
    const Key<V>& b = keys[next];
    return {next - 1, (time - a.time) / (b.time - a.time)};
}

} // namespace

platform::Vec3 Clip::sample(const std::vector<Key<platform::Vec3>>& keys, float time) {
    const auto [index, t] = bracket(keys, time);
    if (t == 0.0f) return keys[index].value;
    return platform::Vec3::lerp(keys[index].value, keys[index + 1].value, t);
}

platform::Quat Clip::sample(const std::vector<Key<platform::Quat>>& keys, float time) {
    const auto [index, t] = bracket(keys, time);
    if (t == 0.0f) return keys[index].value;
    return platform::Quat::slerp(keys[index].value, keys[index + 1].value, t);
}

} // namespace engine::animation
