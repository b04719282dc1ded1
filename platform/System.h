// The application around the game: quitting and opening addresses in the system.
#pragma once

#include <string>

namespace platform {

/// Application-level services. Owned by the engine.
class System {
public:
    virtual ~System() = default;
    /// Ends the application at the end of this frame; the store is written as at any clean quit.
    virtual void quit() = 0;
    /// Whether quit() was called.
    virtual bool quitRequested() const = 0;
    /// Opens `url` in the system (browser, app store) from the game thread; the game goes on at
    /// once. Only "http://" and "https://" addresses are opened: any other is refused with an
    /// error line. Never runs a shell.
    virtual void openUrl(const std::string& url) = 0;
};

} // namespace platform
