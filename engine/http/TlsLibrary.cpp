// The TLS library, loaded at the first "https://" request rather than with the game.
//
// Linked into the game, OpenSSL cost every start about 1.7 MB of resident memory (its
// relocations and symbol tables are touched at load) for exchanges that most runs never make.
#include "engine/http/TlsLibrary.h"

#include <dlfcn.h>

namespace engine::http {

namespace {

struct Loaded {
    TlsClientEntry entry = nullptr;
    std::string error;
};

// ORVBALL_TLS_LIBRARY is the build's own file, like the assets' folder: never a name from outside.
Loaded load() {
    Loaded loaded;
    void* library = dlopen(ORVBALL_TLS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        loaded.error = std::string("the TLS library does not load: ") + (why ? why : ORVBALL_TLS_LIBRARY);
        return loaded;
    }
    loaded.entry = reinterpret_cast<TlsClientEntry>(dlsym(library, tlsClientEntry));
    if (!loaded.entry) loaded.error = std::string("the TLS library has no ") + tlsClientEntry;
    return loaded;
}

} // namespace

std::shared_ptr<TlsClient> makeTlsClient(const TlsTrust& trust, std::string& error) {
    static const Loaded loaded = load();
    if (!loaded.entry) {
        error = loaded.error;
        return nullptr;
    }
    std::shared_ptr<TlsClient> client;
    if (!loaded.entry(trust, client, error)) return nullptr;
    return client;
}

} // namespace engine::http
