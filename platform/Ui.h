// UI widgets the game drives: text and images on the screen's panels.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"

#include <string>

namespace platform {

/// A text widget on its object. Registered type name "Text"; fields "text" and "color". Shown
/// while its object is active and the component enabled. Panels are plain objects: show and hide
/// them with Object::setActive.
class Text : public Component {
public:
    virtual const std::string& text() const = 0;
    virtual void setText(std::string text) = 0;
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
};

/// An image widget on its object: a texture tinted by a colour, alpha included. Registered type
/// name "Image"; fields "color" and "texture". Drawn only while the component is enabled.
class Image : public Component {
public:
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
    /// The texture drawn; empty means a plain rectangle of the colour.
    virtual const TextureRef& texture() const = 0;
    virtual void setTexture(TextureRef texture) = 0;
};

} // namespace platform
