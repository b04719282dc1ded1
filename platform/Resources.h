// References to templates and resources by name, checked against the build's catalogue.
#pragma once

#include <string>

namespace platform {

/// A template (a reusable object tree) by name; copies are made with World::instantiate.
/// Names in scene data are checked when the scene loads; an empty name is "not set".
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

/// The kinds of resource the catalogue lists.
enum class ResourceKind { Texture, Sound, Mesh, Clip };

/// A resource of kind K by its catalogue name; an empty name is "not set".
template <ResourceKind K> struct ResourceRef {
    static constexpr ResourceKind kind = K;
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const ResourceRef&) const = default;
};

using TextureRef = ResourceRef<ResourceKind::Texture>;
using SoundRef = ResourceRef<ResourceKind::Sound>;
using MeshRef = ResourceRef<ResourceKind::Mesh>;
using ClipRef = ResourceRef<ResourceKind::Clip>;

} // namespace platform
