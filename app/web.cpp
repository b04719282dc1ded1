// The game in a browser page: the page's address says what to play (see engine/web/PageOptions.h).
#include "app/GameHooks.h"
#include "engine/web/PageOptions.h"
#include "engine/web/WebGame.h"

#include <iostream>
#include <string>

namespace {

// The assets are packed into the page's file system there (see app/WebPage.cmake).
constexpr const char* assetsFolder = "/assets";
constexpr const char* menuScene = "level0";

} // namespace

int main() {
    std::string error;
    const auto options = engine::web::parsePageOptions(engine::web::WebGame::pageQuery(), error);
    if (!options) {
        std::cerr << "orvball: " << error << '\n';
        engine::web::WebGame::refuse(error);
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
