// The one guard around a callback into game code: what it throws is logged and goes no further.
#pragma once

#include "platform/Log.h"
#include "platform/Object.h"

#include <exception>
#include <string>

namespace engine::core {

/// Calls `call()`; whatever it throws stays here, logged as one line "`what` on object \"NAME\"
/// failed: MESSAGE" (without ": MESSAGE" for an exception that is not a std::exception).
/// Returns false when it threw.
template <class Call> bool guardedCall(platform::Log& log, std::string_view what, const platform::Object& object,
                                       Call&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        log.error(std::string(what) + " on object \"" + object.name() + "\" failed: " + e.what());
    } catch (...) {
        log.error(std::string(what) + " on object \"" + object.name() + "\" failed");
    }
    return false;
}

} // namespace engine::core
