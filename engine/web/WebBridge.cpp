// What the page calls on its game (index.html, the tests): plain C functions on the game the page was given.
#include "engine/web/WebGame.h"

#include <emscripten.h>

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* orvball_status(engine::web::WebGame* game) {
    return game->reply(game->status());
}

EMSCRIPTEN_KEEPALIVE int orvball_press(engine::web::WebGame* game, const char* name) {
    return game->press(name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* orvball_position(engine::web::WebGame* game, const char* name) {
    return game->reply(game->position(name));
}

EMSCRIPTEN_KEEPALIVE int orvball_stored_int(engine::web::WebGame* game, const char* key, int fallback) {
    return game->storedInt(key, fallback);
}

EMSCRIPTEN_KEEPALIVE void orvball_page_hidden(engine::web::WebGame* game) { game->pageHidden(); }

EMSCRIPTEN_KEEPALIVE void orvball_device_motion(engine::web::WebGame* game, double x, double y, double z, int angle) {
    game->deviceMotion({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}, angle);
}

} // extern "C"
