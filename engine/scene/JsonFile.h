// Reading the loader's JSON files, with errors that point at the line and column.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::scene {

struct ErrorPlace;

/// Reads and parses the JSON file at `path`; `shown` is how messages name it. Throws SceneError
/// "shown: cannot read the file" or "shown: line L, column C: what the parser expected".
nlohmann::json readJsonFile(const std::filesystem::path& path, std::string_view shown);

/// The number `value` as a float: nothing unless it is a JSON number within the float range (a
/// 1e39 would otherwise become infinity when stored).
bool jsonFloat(const nlohmann::json& value, float& out);

/// A short rendering of a value for the "got ..." part of messages.
std::string describeJson(const nlohmann::json& value);

/// Throws at `place` unless `value` is a JSON object whose keys are all in `allowed`; `what`
/// names the value in the message ("an object", "an override").
void checkKeys(const nlohmann::json& value, std::initializer_list<std::string_view> allowed,
               const ErrorPlace& place, std::string_view what);

} // namespace engine::scene
