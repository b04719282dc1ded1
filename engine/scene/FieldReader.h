// Turns the JSON of one value into a FieldValue of its declared kind, or says what was expected.
#pragma once

#include "engine/scene/ObjectTree.h"
#include "engine/scene/ResourceCatalogue.h"
#include "engine/scene/SceneError.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace engine::scene {

/// Reads field values by their FieldType. Object and Component values become Links that are
/// resolved once the whole tree exists; Template and Resource names are checked at once.
class FieldReader {
public:
    /// All four outlive the reader.
    FieldReader(const platform::ComponentRegistry& registry, const ResourceCatalogue& resources,
                const std::set<std::string, std::less<>>& templateNames);

    /// Reads `json` as a value of `info`. Paths in it start at object `base` (a template root),
    /// or at the scene roots when `base` is -1. Throws SceneError at `place`.
    FieldSetting read(const platform::FieldInfo& info, const nlohmann::json& json, int base, int source,
                      const ErrorPlace& place) const;

    /// Reads an object key's value (Bool, String, Vec3 or Quat kinds). Throws SceneError at `place`.
    platform::FieldValue readPlain(platform::FieldKind kind, const nlohmann::json& json, const ErrorPlace& place) const;

private:
    void readValue(const platform::FieldType& type, const nlohmann::json& json, int base, platform::FieldValue& out,
                   std::vector<Link>& links) const;
    void readReference(const platform::FieldType& type, const nlohmann::json& json, int base,
                       std::vector<Link>& links) const;
    void readCall(const platform::FieldType& type, const nlohmann::json& json, int base, platform::FieldValue& out,
                  std::vector<Link>& links) const;
    void readArgument(const platform::OperationInfo& operation, const nlohmann::json& json,
                      platform::FieldValue& out) const;
    void readName(const platform::FieldType& type, const nlohmann::json& json, platform::FieldValue& out) const;
    std::string expected(const platform::FieldType& type) const;

    const platform::ComponentRegistry& registry_;
    const ResourceCatalogue& resources_;
    const std::set<std::string, std::less<>>& templateNames_;
};

} // namespace engine::scene
