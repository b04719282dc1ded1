// Where the save goes by default: the XDG data folder, or ~/.local/share.
#include "engine/store/DefaultSavePath.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace engine::store::test {
namespace {

// An empty string stands for a variable with no value. `name` is shown only when a row fails.
struct PathRow {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

const PathRow pathRows[] = {
    {"absolute XDG_DATA_HOME wins", "/data/me", "/home/me", "/data/me/orvball/save.db"},
    {"empty XDG_DATA_HOME falls back to HOME", "", "/home/me", "/home/me/.local/share/orvball/save.db"},
    {"relative XDG_DATA_HOME is ignored", "data/me", "/home/me",
     "/home/me/.local/share/orvball/save.db"},
    {"dot-relative XDG_DATA_HOME is ignored", "./data", "/home/me",
     "/home/me/.local/share/orvball/save.db"},
    {"no home at all stays in the working folder", "", "", ".local/share/orvball/save.db"},
};

TEST(DefaultSavePath, FollowsTheXdgRules) {
    // savePathFor gets both values as arguments, so these rows do not depend on the environment of
    // the machine running them.
    for (const PathRow& row : pathRows) {
        EXPECT_EQ(savePathFor(row.xdgDataHome, row.home).string(), row.expected) << row.name;
    }
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // A null `value` removes the variable. The old value is copied before the change, because
    // setenv may invalidate the pointer getenv returned.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnvironment() {
        // Undoing in reverse matters when a name is set twice. The test below saves the original
        // XDG_DATA_HOME first and "/srv/xdg" later; going forwards would leave "/srv/xdg" behind.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DefaultSavePath, ReadsTheEnvironment) {
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", "/srv/xdg");
    environment.set("HOME", "/home/player");
    EXPECT_EQ(defaultSavePath(), "/srv/xdg/orvball/save.db");
    environment.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(defaultSavePath(), "/home/player/.local/share/orvball/save.db");
    environment.set("HOME", nullptr);
    const passwd* account = getpwuid(getuid());
    // An account without an entry gives an empty home, and the expected path is then relative to
    // the working folder, as in the last row of the table.
    const std::string accountHome = account != nullptr ? account->pw_dir : "";
    EXPECT_EQ(defaultSavePath(), savePathFor("", accountHome)) << "without HOME the account's";
}

} // namespace
} // namespace engine::store::test
