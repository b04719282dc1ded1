// The save's folder in the browser: kept in IndexedDB, loaded before the game starts, written back after each save.
#include "engine/web/SaveSync.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine::web {

namespace {

// Calls SaveSync::finished on `sync` when FS.syncfs ends; `populate` loads from IndexedDB.
EM_JS(void, syncFolder, (void* sync, int populate), {
    FS.syncfs(populate !== 0, function(err) {
        // An empty text means success to SaveSync::finished, so a failure is given the first
        // non-empty description found.
        var text = err ? String(err.message || err.errno || err) : "";
        var length = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(length);
        stringToUTF8(text, buffer, length);
        Module["_orvball_sync_finished"](sync, buffer);
        _free(buffer);
    });
});

// The directory must exist before IDBFS can be mounted on it.
EM_JS(void, mountFolder, (const char* mountPoint), {
    var path = UTF8ToString(mountPoint);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
});

} // namespace

SaveSync::SaveSync(std::string mountPoint, std::function<void(const std::string&)> ready)
    : mountPoint_(std::move(mountPoint)), ready_(std::move(ready)) {
    mountFolder(mountPoint_.c_str());
    // Set before the load starts, so that a writeBack() during it waits instead of storing a
    // folder not yet filled.
    running_ = true;
    syncFolder(this, 1);
}

void SaveSync::writeBack() {
    ++asked_;
    if (running_) {
        // One flag is enough for many requests, as the next write-back takes the whole folder.
        again_ = true;
        return;
    }
    start();
}

void SaveSync::start() {
    running_ = true;
    again_ = false;
    // Saves asked for from here on are not counted as covered. If two more come while the first is
    // written, durable_ goes to 1, then to 3 after the follow-up.
    covered_ = asked_;
    syncFolder(this, 0);
}

void SaveSync::finished(const std::string& error) {
    running_ = false;
    if (loading_) {
        loading_ = false;
        if (again_) start();
        // Moved out because it runs once; what it captured is released after the call.
        auto ready = std::move(ready_);
        ready(error);
        return;
    }
    if (error.empty()) {
        durable_ = covered_;
    } else {
        lastError_ = error;
    }
    if (again_) start();
}

} // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void orvball_sync_finished(void* sync, const char* error) {
    static_cast<engine::web::SaveSync*>(sync)->finished(error ? error : "");
}
