// Reads scene objects from JSON into an ObjectTree, copying templates and merging their components.
#pragma once

#include "engine/scene/FieldReader.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneError.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {

/// A template as written: the JSON of its root object and the file it is in.
struct TemplateSource {
    const nlohmann::json* body = nullptr;  ///< owned by whoever read the file
    int source = 0;                        ///< index into the reader's file names
};

/// Expands objects, instancing templates (each read once, on first use) so that an object with a
/// "template" starts as a copy of it and its own keys override. Throws SceneError at the first
/// fault; a reader that threw is not used again.
class TreeReader {
public:
    /// Everything passed outlives the reader. `files` are the shown file names, by source index.
    TreeReader(const platform::ComponentRegistry& registry, const FieldReader& fields,
               const std::vector<std::string>& files, const std::map<std::string, TemplateSource, std::less<>>& templates);

    /// Appends the objects of the JSON array `objects` (read from file `source`) as roots of `tree`.
    void readRoots(const nlohmann::json& objects, int source, ObjectTree& tree);
    /// Reads every template, so faults in unused ones are found too.
    void readAllTemplates();
    /// The expanded templates by name; call after readAllTemplates(), once.
    std::map<std::string, ObjectTree, std::less<>> takeTemplates();

    /// Sets tag, active, position, rotation and scale of `object` from those keys of `entry`.
    void applyKeys(ObjectDesc& object, const nlohmann::json& entry, ErrorPlace place) const;
    /// Sets fields of `component` from the JSON object `fields` (name: value; "type" is skipped),
    /// replacing earlier settings of the same field. Paths start at `base` (-1: scene roots).
    void setFields(ComponentDesc& component, const nlohmann::json& fields, int base, int source,
                   ErrorPlace place) const;

private:
    struct Context {
        int source;
        std::string_view templateName;  ///< empty outside templates
        int base;                       ///< where paths start: the template root, or -1
    };
    struct Expansion {
        enum class State { Reading, Done } state = State::Reading;
        ObjectTree tree;
    };

    void readObject(const nlohmann::json& entry, const Context& context, int parent, const std::string& parentPath,
                    std::size_t position, ObjectTree& tree);
    int instance(std::string_view name, int parent, ObjectTree& tree, const ErrorPlace& place);
    const ObjectTree& templateTree(std::string_view name, const ErrorPlace& place);
    void mergeComponents(ObjectDesc& object, const nlohmann::json& list, const Context& context, ErrorPlace place) const;
    ErrorPlace placeIn(const Context& context) const;

    const platform::ComponentRegistry& registry_;
    const FieldReader& fields_;
    const std::vector<std::string>& files_;
    const std::map<std::string, TemplateSource, std::less<>>& templates_;
    std::map<std::string, Expansion, std::less<>> expansions_;
    std::vector<std::string> reading_;  ///< templates being read, outermost first
};

} // namespace engine::scene
