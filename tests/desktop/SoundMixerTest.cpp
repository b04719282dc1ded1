// The desktop's mixer on SDL's disk audio driver: what reaches the device for clips played alone,
// together and too loud, and how voices are taken and given back.
#include "engine/desktop/SoundMixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <unistd.h>

namespace engine::desktop {
namespace {

// Gives each test an open mixer whose output SDL writes to a file, which heard() reads back as
// samples.
class SoundMixerTest : public ::testing::Test {
protected:
    // The variables must be set before SDL's audio starts, since it picks its driver then. The
    // process id and test name keep tests running side by side from sharing a file.
    void SetUp() override {
        file_ = std::filesystem::temp_directory_path() /
                ("orvball-mixer-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        start();
    }
    // A failed ASSERT leaves only this function, so a caller that goes on to use `mixer_` has to
    // check it again.
    void start() {
        std::string error;
        mixer_ = SoundMixer::open(error);
        ASSERT_TRUE(mixer_) << error;
    }
    // The mixer goes first, as its device needs the audio subsystem; after heard() it is already
    // null and the reset does nothing.
    void TearDown() override {
        mixer_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::filesystem::remove(file_);
    }
    // `frames` stereo frames, hence twice as many samples, all of the same value.
    static SoundClip clip(std::int16_t value, std::size_t frames) {
        return SoundClip{std::vector<std::int16_t>(frames * 2, value)};
    }
    // Returns after 5 seconds even if the voice still plays, so that a stuck mixer cannot hang the
    // test; the caller checks playing() itself.
    void waitUntilQuiet(int voice) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer_->playing(voice) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    /// Every sample the device was given, once the device is closed.
    std::vector<std::int16_t> heard() {
        // Closing the device first gets everything into the file before it is read. It leaves
        // `mixer_` null, so start() must come before the next play().
        mixer_.reset();
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    std::filesystem::path file_;
    std::unique_ptr<SoundMixer> mixer_;
};

TEST_F(SoundMixerTest, ClipsAreSummedScaledAndClamped) {
    struct Case {
        const char* name;
        std::int16_t first, second;
        float volume;
        std::set<std::int16_t> expected;  // the non-zero values the device gets
    };
    // The second clip is half as long as the first, so the first is also heard alone: 1000 - 3000
    // = -2000, then 1000. For the loud pair 60000 is cut to 32767, then 30000 follows. A `second`
    // of 0 means that no second clip is played.
    const Case cases[] = {
        {"one clip at half volume", 1000, 0, 0.5f, {500}},
        {"two clips overlap and add up", 1000, -3000, 1.0f, {-2000, 1000}},
        {"two loud clips clamp to the loudest sample", 30000, 30000, 1.0f, {30000, 32767}},
        {"silent at volume 0", 1000, 1000, 0.0f, {}},
    };
    for (const Case& c : cases) {
        // heard() closed the mixer at the end of the case before. Opening it again writes the file
        // anew, so the counts below cover this case only.
        if (!mixer_) start();
        ASSERT_TRUE(mixer_);
        const SoundClip first = clip(c.first, 4000);
        const SoundClip second = clip(c.second, 2000);
        mixer_->setVolume(c.volume);
        // Both start in the same buffer: the device holds still while they are handed over.
        mixer_->pause();
        const int a = mixer_->play(first);
        const int b = c.second != 0 ? mixer_->play(second) : -1;
        mixer_->resume();
        ASSERT_GE(a, 0) << c.name;
        // Waiting for the first is enough: the second starts with it and is shorter.
        waitUntilQuiet(a);
        EXPECT_FALSE(mixer_->playing(a)) << c.name << ": the voice is free once its clip ended";
        if (b >= 0) {
            EXPECT_NE(a, b) << c.name;
        }
        std::set<std::int16_t> values;
        std::size_t loud = 0;
        for (std::int16_t s : heard()) {
            // Zeros are left out because the device also writes silence around the clips, in an
            // amount that depends on timing.
            if (s == 0) continue;
            values.insert(s);
            ++loud;
        }
        EXPECT_EQ(values, c.expected) << c.name;
        if (!c.expected.empty()) {
            // The second clip lies wholly within the first, so the overlap adds no samples: 4000
            // frames give 8000 either way.
            EXPECT_EQ(loud, first.samples.size()) << c.name << ": every sample once";
        }
    }
}

TEST_F(SoundMixerTest, VoicesRunOutAndAStoppedOneIsFreeAgain) {
    // Ten seconds long, and played on a paused device, so no voice can come free by itself during
    // the test.
    const SoundClip longClip = clip(100, SoundMixer::rate * 10);
    mixer_->pause();
    // A set, so a voice handed out twice would leave it too small. A single -1 would still count
    // as an entry, hence the separate check for it.
    std::set<int> taken;
    for (int i = 0; i < SoundMixer::voiceCount; ++i) taken.insert(mixer_->play(longClip));
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(SoundMixer::voiceCount));
    EXPECT_FALSE(taken.contains(-1));
    EXPECT_EQ(mixer_->play(longClip), -1) << "every voice is busy";
    mixer_->stop(3);
    EXPECT_FALSE(mixer_->playing(3));
    // With all the others busy, the voice just stopped is the only one that can be given out.
    EXPECT_EQ(mixer_->play(longClip), 3);
    EXPECT_EQ(mixer_->play(SoundClip{}), -1) << "an empty clip takes no voice";
    mixer_->stopAll();
    for (int v = 0; v < SoundMixer::voiceCount; ++v) EXPECT_FALSE(mixer_->playing(v)) << "voice " << v;
}

} // namespace
} // namespace engine::desktop
