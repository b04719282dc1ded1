// The menu scene of the build in play, with widgets pressed by name through the input script.
#pragma once

#include "engine/headless/InputScript.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tests {

class MenuFixture : public GameFixture {
protected:
    /// Presses `widgets` one a frame, as a player's taps arriving through the input script.
    void press(const std::vector<std::string>& widgets) {
        std::string script;
        for (std::size_t i = 0; i < widgets.size(); ++i) script += std::to_string(i) + " press " + widgets[i] + "\n";
        engine::headless::InputScript parsed;
        std::string error;
        ASSERT_TRUE(engine::headless::InputScript::parse(script, "menu test", parsed, error)) << error;
        input().setScript(parsed);
        step(static_cast<int>(widgets.size()) + 1);
    }
    /// Whether an object, shown or not, is switched on by its own flag.
    static bool shown(const platform::ObjectRef& panel) { return panel && panel->activeSelf(); }
};

} // namespace tests
