// The failure of reading scene data, and where in the data it happened.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::scene {

/// Thrown inside the loader only; SceneLibrary turns it into the one-line error of prepare().
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The place a message is about. Every part is optional except the file; the views must outlive
/// the call that formats them.
struct ErrorPlace {
    std::string_view file = {};
    std::string_view templateName = {};  ///< set while reading a template
    std::string_view overridePath = {};  ///< set while applying a layout override
    std::string_view object = {};        ///< path of the object from the roots of what is being read
    std::string_view key = {};           ///< an object key such as "position"
    std::string_view component = {};     ///< component type name
    std::string_view field = {};         ///< field name

    /// `file: template "T", object "A/B", component "C", field "f": what`.
    std::string message(std::string_view what) const;
    /// Throws SceneError with message(what).
    [[noreturn]] void fail(std::string_view what) const;
};

} // namespace engine::scene
