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

/// A push button on its object. Registered type name "Button"; fields "label", "color",
/// "interactable" (true) and "onClick": the operations it calls, in order, when pressed. Panels
/// that must refresh each time they are shown do it in Component::onEnable, which runs every time
/// the object becomes shown.
class Button : public Component {
public:
    /// Whether a press does anything; a button that is not usable is drawn dimmed.
    virtual bool interactable() const = 0;
    virtual void setInteractable(bool interactable) = 0;
    /// A press by the player: calls "onClick" when running and usable; false when ignored.
    virtual bool press() = 0;
};

/// An on/off switch on its object. Registered type name "Toggle"; fields "label", "isOn",
/// "interactable", "group" (an object with a "ToggleGroup": at most one of its toggles is on),
/// "onValueChanged" (called on every change) and "onTurnedOn" (called when it turns on).
class Toggle : public Component {
public:
    virtual bool interactable() const = 0;
    virtual void setInteractable(bool interactable) = 0;
    virtual bool isOn() const = 0;
    /// Switches it; when that changes it, the others of its group turn off first, then this
    /// toggle's calls run.
    virtual void setIsOn(bool on) = 0;
    /// The same, with no calls run by this toggle or the ones of its group it turns off: for
    /// setting up what a panel shows without acting on it.
    virtual void setIsOnWithoutNotify(bool on) = 0;
    /// A press by the player: flips it (a grouped toggle that is on stays on unless the group
    /// allows none); false when ignored (not running or not usable).
    virtual bool press() = 0;
};

} // namespace platform
