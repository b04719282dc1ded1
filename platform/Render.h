// What the game sees of drawing: mesh renderers, lights, cameras and the scene's render settings.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The built-in meshes, in object axes before scaling, centred on the object's origin:
///   Box       a 1 x 1 x 1 cube
///   Sphere    diameter 1
///   Cylinder  diameter 1, height 2, along Y
///   Plane     1 x 1 in X and Z, facing +Y, no thickness
///   Ramp      the cube's footprint; its top slopes from y = -0.5 at z = -0.5 up to y = 0.5 at z = 0.5
enum class MeshShape { Box, Sphere, Cylinder, Plane, Ramp };

/// Draws a mesh on its object with a material. Registered type name "MeshRenderer"; fields
/// "mesh" (one of "box", "sphere", "cylinder", "plane", "ramp", or a mesh of the resource
/// catalogue), "color" and "texture". Drawn while the component runs (enabled, object active).
class MeshRenderer : public Component {
public:
    /// The built-in mesh drawn (Box while a catalogue mesh is drawn in its place); a change shows
    /// from the next drawn frame.
    virtual MeshShape mesh() const = 0;
    virtual void setMesh(MeshShape mesh) = 0;
    /// The material's colour; it multiplies the texture when there is one.
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
    /// The material's main texture; empty means the plain colour.
    virtual const TextureRef& texture() const = 0;
    virtual void setTexture(TextureRef texture) = 0;
    /// Whether the first active camera saw the mesh when the last frame was drawn; false before
    /// the first frame and while the renderer does not run.
    virtual bool isVisible() const = 0;
};

/// What kind of light a Light is.
enum class LightKind { Point, Directional };

/// A light on its object. Registered type name "Light"; fields "kind" ("point" or
/// "directional"), "color", "intensity" and "range". A directional light shines along its
/// object's forward; a point light from its object's position, fading to nothing at `range`.
/// It lights the scene while the component runs; the renderer uses at most 8 lights.
class Light : public Component {
public:
    /// Point or directional; the colour is the light's own, before intensity.
    virtual LightKind kind() const = 0;
    virtual void setKind(LightKind kind) = 0;
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
    /// Multiplies the colour; 1 by default.
    virtual float intensity() const = 0;
    virtual void setIntensity(float intensity) = 0;
    /// World units; point lights only.
    virtual float range() const = 0;
    virtual void setRange(float range) = 0;
};

/// A camera on its object, looking along the object's forward with its up. Registered type name
/// "Camera"; fields "fieldOfView", "nearClip" and "farClip". The first running camera (in the
/// order cameras first ran) is the one the screen shows.
class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    virtual float fieldOfView() const = 0;
    virtual void setFieldOfView(float degrees) = 0;
    /// Distances in world units from the camera to the near and far clip planes.
    virtual float nearClip() const = 0;
    virtual float farClip() const = 0;
    virtual void setFarClip(float distance) = 0;
};

/// The scene's lighting and fog. Owned by the engine; set on the game thread, drawn from the next
/// frame. Loading a scene keeps the values (the game sets them per scene).
class RenderSettings {
public:
    virtual ~RenderSettings() = default;
    /// Light that reaches every surface, added to the lights' own.
    virtual Color ambientLight() const = 0;
    virtual void setAmbientLight(Color color) = 0;
    /// Whether linear fog is drawn; off by default.
    virtual bool fog() const = 0;
    virtual void setFog(bool on) = 0;
    /// What far surfaces fade to (the background too, while fog is on).
    virtual Color fogColor() const = 0;
    virtual void setFogColor(Color color) = 0;
    /// Linear fog: none nearer than start, full from end on (world units from the camera).
    virtual float fogStartDistance() const = 0;
    virtual void setFogStartDistance(float distance) = 0;
    virtual float fogEndDistance() const = 0;
    virtual void setFogEndDistance(float distance) = 0;

    /// The texture set drawn: while a set is chosen, each texture that the set gives a twin (the
    /// resource catalogue's "textureSets") is drawn as that twin wherever it shows, on meshes, in
    /// widgets and in the immediate-mode UI; texture() and the fields keep their own names. Empty,
    /// the default, and a set that the catalogue lacks draw every texture as named.
    virtual const std::string& textureSet() const = 0;
    virtual void setTextureSet(std::string_view set) = 0;

    /// Static batching: merges the mesh renderers on `members` and their descendants into one
    /// batch under `root`, drawn as one call. The members must not move afterwards; a batch lasts
    /// until its root is destroyed. No members, or none with a renderer, makes no batch.
    virtual void combineStatic(const std::vector<Object*>& members, Object& root) = 0;
};

} // namespace platform
