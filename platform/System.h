// The application around the game: quitting.
#pragma once

namespace platform {

/// Application-level services. Owned by the engine.
class System {
public:
    virtual ~System() = default;
    /// Ends the application at the end of this frame; the store is written as at any clean quit.
    virtual void quit() = 0;
    /// Whether quit() was called.
    virtual bool quitRequested() const = 0;
};

} // namespace platform
