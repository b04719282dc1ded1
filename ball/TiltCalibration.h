// How the player holds the device to steer by tilt: the rest they calibrated and the sensitivity.
#pragma once

#include "ball/movement.h"
#include "platform/Math.h"
#include "platform/World.h"

namespace ball {

/// The tilt steering's own settings, kept in the store ("tiltrestx", "tiltresty",
/// "tiltsensitivity"). The movement rules see (a - rest) x sensitivity in place of the device's
/// tilt a taken from its own rest; the defaults (rest 0, -0.4 g; sensitivity 1) leave them as
/// they are until the player calibrates or moves the slider.
struct TiltCalibration {
    static constexpr float defaultRestX = 0.0f;
    static constexpr float defaultRestY = -movement::tiltRestY;
    static constexpr float defaultSensitivity = 1.0f;
    /// The sensitivity's range and step, as the settings offer it.
    static constexpr float minSensitivity = 0.3f;
    static constexpr float maxSensitivity = 2.0f;
    static constexpr float sensitivityStep = 0.1f;
    /// A rest further than this from level, in g on either axis, is not a way to hold a phone.
    static constexpr float maxRest = 1.0f;

    float restX = defaultRestX;
    float restY = defaultRestY;
    float sensitivity = defaultSensitivity;

    /// The stored settings; an absent key, a value of another kind, one out of range or not a
    /// number gives that setting's default (a rest only counts when both of its axes are good).
    static TiltCalibration stored(const platform::Store& store);
    /// Takes the device's present tilt as the rest (not saved at once); a tilt beyond maxRest is
    /// refused with one line in the log and the rest kept.
    static void calibrate(platform::World& world);
    /// The tilt, in g and device axes, at which these settings steer as the uncalibrated ones do
    /// with a device tipped platform::padFullTip g from the default rest per unit of (x, y), each
    /// held to -1..1: how the autopilot holds a calibrated device.
    platform::Vec3 heldFor(float x, float y) const;
    /// Stores the sensitivity, held to its range and rounded to its step (not saved at once).
    static void setSensitivity(platform::World& world, float sensitivity);
};

} // namespace ball
