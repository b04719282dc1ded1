// The game in a browser page: the page's address says what to play (see engine/web/PageOptions.h).
#include "app/GameHooks.h"
#include "engine/web/PageOptions.h"
#include "engine/web/WebGame.h"

#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// The assets are packed into the page's file system there (see app/CMakeLists.txt).
constexpr const char* assetsFolder = "/assets";
constexpr const char* menuScene = "level0";

EM_JS(char*, pageQuery, (), {
    var text = window.location.search || "";
    var length = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(length);
    stringToUTF8(text, buffer, length);
    return buffer;
});

} // namespace

int main() {
    char* raw = pageQuery();
    const std::string query(raw);
    std::free(raw);
    std::string error;
    const auto options = engine::web::parsePageOptions(query, error);
    if (!options) {
        std::cerr << "orvball: " << error << '\n';
        EM_ASM({ Module["orvballError"] = UTF8ToString($0); }, error.c_str());
        return 2;
    }
    engine::runtime::SessionOptions build;
    build.assets = assetsFolder;
    build.scene = menuScene;
    build.positionServer = ORVBALL_POSITION_SERVER;
    build.storePage = ORVBALL_STORE_PAGE;
    build.privacyPolicy = ORVBALL_PRIVACY_PAGE;
    engine::web::WebGame::launch(app::gameHooks(), *options, std::move(build));
    return 0;
}
