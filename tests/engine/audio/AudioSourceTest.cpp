// The headless audio source: a play lasts its length of game time, and only while it runs.
#include "engine/audio/AudioSourceComponent.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using engine::audio::AudioSourceComponent;

// The tests play sources built by source() and step the game in 0.02 s frames, checking how long
// isPlaying holds. A play runs down in game time, so a time scale of 0 holds it, and it needs an
// enabled source with a clip name. Each call to source() spawns a new object, so sources within
// one test are independent.
class AudioSourceTest : public EngineFixture {
protected:
    AudioSourceComponent& source(float length, const char* clip = "click") {
        auto* s = static_cast<AudioSourceComponent*>(spawn("Speaker")->addComponent("AudioSource"));
        s->setClip({clip});
        s->setLength(length);
        return *s;
    }
};

TEST_F(AudioSourceTest, APlayLastsItsLengthOfGameTimeAndFreezesWithIt) {
    AudioSourceComponent& s = source(0.5f);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    step(20, 0.02f);
    EXPECT_TRUE(s.isPlaying()) << "0.4 s of 0.5";
    engine().time().setTimeScale(0.0f);
    step(50, 0.02f);
    EXPECT_TRUE(s.isPlaying()) << "no game time passes while frozen";
    engine().time().setTimeScale(1.0f);
    // Six more frames bring the play to 0.4 + 0.12 = 0.52 s, just past its 0.5 s length.
    step(6, 0.02f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsStopEndsAndASourceThatDoesNotRunIsSilent) {
    AudioSourceComponent& s = source(0.5f);
    s.play();
    step(20, 0.02f);
    s.play();
    // 0.8 s have passed since the first play, but only 0.4 s since the second, so the source is
    // still playing only if the second restarted the clock.
    step(20, 0.02f);
    EXPECT_TRUE(s.isPlaying()) << "the second play started the clip again";
    EXPECT_EQ(s.plays(), 2u);
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    s.play();
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying()) << "switching it off stops it";
    // A play on a disabled source is dropped, not queued, so enabling it again starts nothing.
    s.play();
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    EXPECT_FALSE(s.isPlaying()) << "nothing was waiting to play";

    AudioSourceComponent& mute = source(1.0f, "");
    mute.play();
    EXPECT_FALSE(mute.isPlaying()) << "no clip, no sound";
    // A play refused for want of a clip is not counted either.
    EXPECT_EQ(mute.plays(), 0u);
}

} // namespace
} // namespace tests
