// A step of the practice course: a one-line hint on screen as the ball reaches it.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Sequence.h"

#include <string>

namespace menus {

/// Registered as "HowToPlayStep", on a trigger volume of the practice course. When the ball
/// ("Player") first enters it, its `hint` shows for `seconds` in the scene's hint line (the
/// HudMessage on "HintLine", else the game's own message line). With `afterRise` it waits instead for the ball's first rise after a death and shows
/// the hint then, wherever the ball is. With `finish` it is the course's end: the hint shows and,
/// `seconds` of game time later, the menu scene loads.
class HowToPlayStep final : public platform::Component {
public:
    static void describe(platform::FieldList<HowToPlayStep>& f);

    void start() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;

    std::string hint;
    float seconds = 4.0f;
    bool afterRise = false;
    bool finish = false;

    /// Whether the hint has been shown.
    bool shown() const { return shown_; }

private:
    void show();
    platform::Sequence BackToMenu();
    int ballDeaths() const;

    bool shown_ = false;
    int deathsAtStart_ = 0;
};

} // namespace menus
