// The page's address: what it may ask for, and the one line for what it may not.
#include "engine/web/PageOptions.h"

#include <gtest/gtest.h>

namespace tests::web {
namespace {

using engine::web::parsePageOptions;

TEST(PageOptionsTest, TheOptionsThatAPlayerOrATestGives) {
    struct Row {
        const char* query;
        const char* scene;
        bool autopilot;
        const char* save;
        int speed;
    };
    const Row rows[] = {
        {"", "", false, "default", 0},
        {"?", "", false, "default", 0},
        {"?scene=level1e&autopilot=1&save=NAME", "level1e", true, "NAME", 0},
        {"scene=level3h&autopilot=true", "level3h", true, "default", 0},
        {"?autopilot=0&save=my_save-2", "", false, "my_save-2", 0},
        {"?save=%61b&scene=level%31", "level1", false, "ab", 0},
        {"?utm_source=x&scene=level2&&speed=60", "level2", false, "default", 60},
    };
    for (const Row& row : rows) {
        std::string error;
        const auto options = parsePageOptions(row.query, error);
        ASSERT_TRUE(options) << row.query << ": " << error;
        EXPECT_EQ(options->scene, row.scene) << row.query;
        EXPECT_EQ(options->autopilot, row.autopilot) << row.query;
        EXPECT_EQ(options->save, row.save) << row.query;
        EXPECT_EQ(options->speed, row.speed) << row.query;
    }
}

// A save name becomes a folder of the browser's store: nothing that could leave that folder or
// name another gets through, and each refusal says which option and what was expected.
TEST(PageOptionsTest, BadValuesAreOneLineNamingTheOption) {
    struct Row {
        const char* query;
        const char* inError;
    };
    const Row rows[] = {
        {"?save=../other", "save="},
        {"?save=%2e%2e%2fother", "save="},
        {"?save=a/b", "save="},
        {"?save=", "save="},
        {"?save=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "save="},
        {"?save=x%00y", "save="},
        {"?scene=../../etc", "scene="},
        {"?scene=", "scene="},
        {"?autopilot=yes", "autopilot="},
        {"?speed=241", "speed="},
        {"?speed=-1", "speed="},
        {"?scene=level1&scene=level2", "scene is given twice"},
        {"?save=%zz", "two hex digits"},
        {"?save=%4", "two hex digits"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(parsePageOptions(row.query, error)) << row.query;
        EXPECT_NE(error.find(row.inError), std::string::npos) << row.query << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << row.query << ": " << error;
    }
}

} // namespace
} // namespace tests::web
