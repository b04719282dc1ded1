// A replay row with one frame in a replays file, as a recorder leaves it, for tests of what lists and keeps them.
#pragma once

#include "engine/replay/ReplayBook.h"
#include "engine/replay/ReplayToWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tests {

/// A replay of `scene` begun `at` seconds after 1970, finished in `seconds` or (none) not
/// finished, recorded by `build`; its id.
inline std::int64_t keepReplay(engine::replay::ReplayBook& book, const std::string& scene, std::int64_t at,
                               std::optional<double> seconds, const std::string& build = engine::replay::buildId()) {
    engine::replay::ReplayInfo info;
    info.scene = scene;
    info.startedAt = at;
    info.build = build;
    const std::optional<std::int64_t> id = book.begin(info, engine::replay::encodeStart({scene, {}, {}, 1}));
    EXPECT_TRUE(id);
    info.id = id.value_or(0);
    info.finished = seconds.has_value();
    info.gameSeconds = seconds.value_or(125.4);
    info.frames = 1;
    EXPECT_TRUE(book.append(info, "\x81"));
    return info.id;
}

} // namespace tests
