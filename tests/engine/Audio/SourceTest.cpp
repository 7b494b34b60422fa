#include "engine/Audio/Source.h"

#include <memory>
#include <string>
#include <vector>

#include <AL/al.h>
#include <gtest/gtest.h>

#include "engine/Audio/Mixer.h"
#include "engine/Audio/MusicSource.h"
#include "engine/Audio/Sound.h"
#include "engine/Audio/SoundSource.h"
#include "tests/engine/Audio/OpenALTesting.h"

namespace {

using orvek::audio::Mixer;
using orvek::audio::SoundSource;

using audiotest::WIND;

// A sound source that reports its deletion.
class CountedSoundSource : public SoundSource {
public:
    CountedSoundSource(Mixer& mixer, orvek::audio::Sound* sound, bool& deleted)
        : SoundSource(mixer, sound), deleted(deleted) {}
    ~CountedSoundSource() override { deleted = true; }

private:
    bool& deleted;
};

class SourceTest : public ::testing::Test {
protected:
    audiotest::NullDriver driver;
    std::unique_ptr<Mixer> mixer = std::make_unique<Mixer>();
    orvek::audio::Sound wind{"Wind", WIND};

    float gainOf(const SoundSource& source) const {
        ALfloat gain = -1.0f;
        alGetSourcef(static_cast<ALuint>(source.getID()), AL_GAIN, &gain);
        return gain;
    }
};

// A frame: the seconds the mixer passes, then the gain the channel holds
// (a negative gain: the source has stopped at that frame).
struct Step {
    double seconds;
    float gain;
};

struct FadeCase {
    const char* name;
    float volume;
    float groupGain;
    // Called on the playing source before the first frame.
    void (*arm)(SoundSource&);
    std::vector<Step> steps;
};

// Gains of fades frame by frame: a fade-in rises linearly from 0, a fade-out
// falls to 0 and stops the source, a fade-out of no length is none, and the
// two multiply.
TEST_F(SourceTest, FadeGainTables) {
    const FadeCase cases[] = {
        {"fade in over 1 s", 1.0f, 1.0f, [](SoundSource& s) { s.fadeIn(1.0); },
         {{0.0, 0.0f}, {0.25, 0.25f}, {0.25, 0.5f}, {0.25, 0.75f}, {0.25, 1.0f}, {0.5, 1.0f}}},
        {"fade in with volume and group", 0.8f, 0.5f, [](SoundSource& s) { s.fadeIn(1.0); },
         {{0.0, 0.0f}, {0.5, 0.2f}, {0.5, 0.4f}}},
        {"fade out over 2 s", 1.0f, 1.0f, [](SoundSource& s) { s.fadeOut(2.0); },
         {{0.0, 1.0f}, {0.5, 0.75f}, {1.0, 0.25f}, {0.5, -1.0f}}},
        {"fade out of length 0 is none", 1.0f, 1.0f, [](SoundSource& s) { s.fadeOut(0.0); },
         {{0.0, 1.0f}, {5.0, 1.0f}}},
        {"negative fade out cancels one running", 1.0f, 1.0f,
         [](SoundSource& s) {
             s.fadeOut(1.0);
             s.fadeOut(-1.0);
         },
         {{0.0, 1.0f}, {2.0, 1.0f}}},
        {"fade out right after fade in stops at once", 1.0f, 1.0f,
         [](SoundSource& s) {
             s.fadeIn(1.0);
             s.fadeOut(1.0);
         },
         {{0.0, -1.0f}}},
        {"fade in after fade out restarts and leaves only the fade in", 1.0f, 1.0f,
         [](SoundSource& s) {
             s.fadeOut(4.0);
             s.fadeIn(2.0);
         },
         {{0.0, 0.0f}, {1.0, 0.5f}, {1.0, 1.0f}, {2.0, 1.0f}}},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        mixer->setVolume(c.groupGain, "Effects");
        SoundSource source(*mixer, &wind);
        source.setRepeat(true);
        source.setVolumeGroup("Effects");
        source.setVolume(c.volume);
        source.play();
        c.arm(source);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            mixer->update(c.steps[i].seconds);
            if (c.steps[i].gain < 0.0f) {
                EXPECT_FALSE(source.isPlaying());
                EXPECT_EQ(source.getID(), -1);
                break;
            }
            ASSERT_NE(source.getID(), -1);
            EXPECT_NEAR(gainOf(source), c.steps[i].gain, 1e-5);
        }
    }
}

// The fade-in flag clears at the first update at or past its length; a
// managed source whose fade-out ends is deleted.
TEST_F(SourceTest, FadesEnd) {
    SoundSource source(*mixer, &wind);
    source.setRepeat(true);
    source.fadeIn(1.0);
    mixer->update(0.0);
    mixer->update(0.9);
    EXPECT_TRUE(source.isFadingIn());
    mixer->update(0.1);
    EXPECT_FALSE(source.isFadingIn());

    bool deleted = false;
    auto* managed = new CountedSoundSource(*mixer, &wind, deleted);
    managed->setManaged(true);
    managed->setRepeat(true);
    managed->play();
    managed->fadeOut(1.0);
    mixer->update(0.0);
    mixer->update(0.5);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(managed->isFadingOut());
    mixer->update(0.5);
    EXPECT_TRUE(deleted);
}

// play, pause and stop in each state.
TEST_F(SourceTest, PlaybackStates) {
    SoundSource source(*mixer, &wind);
    source.setRepeat(true);
    source.play();
    mixer->update(0.0);
    const int channel = source.getID();
    ASSERT_NE(channel, -1);
    mixer->update(0.3);

    // Paused: stop changes nothing, play resumes on the same channel.
    source.pause();
    mixer->update(0.1);
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(channel), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PAUSED);
    source.stop();
    EXPECT_TRUE(source.isPaused());
    EXPECT_TRUE(mixer->isPlayingSound());
    source.play();
    mixer->update(0.1);
    alGetSourcei(static_cast<ALuint>(channel), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    EXPECT_EQ(source.getID(), channel);

    // Playing: play restarts with the clock and the fades reset.
    source.fadeOut(10.0);
    source.play();
    EXPECT_FALSE(source.isFadingOut());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.getID(), -1);
    mixer->update(0.0);
    EXPECT_NE(source.getID(), -1);

    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(mixer->isPlayingSound());

    // Paused while stopped, then played: marked playing, never registered.
    source.pause();
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(mixer->isPlayingSound());

    // Without a resource nothing starts.
    SoundSource empty(*mixer, nullptr);
    empty.play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_FALSE(mixer->isPlayingSound());
    orvek::audio::MusicSource silent(*mixer, nullptr);
    silent.play();
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_EQ(silent.getTime(), 0.0);
    EXPECT_EQ(silent.getDuration(), 0.0);
}

// Destroying a paused source leaves nothing of it in the mixer.
TEST_F(SourceTest, DestroyedPausedSourceLeavesTheMixer) {
    auto source = std::make_unique<SoundSource>(*mixer, &wind);
    source->setRepeat(true);
    source->play();
    mixer->update(0.0);
    const int channel = source->getID();
    source->pause();
    mixer->update(0.0);
    source.reset();
    EXPECT_FALSE(mixer->isPlayingSound());
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(channel), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

// A positional source keeps its distance to the listener; a non-positional
// one follows the listener.
TEST_F(SourceTest, PositionAndListener) {
    SoundSource positional(*mixer, &wind);
    positional.setPosition(orvek::core::Vector(3.0f, 4.0f, 0.0f));
    EXPECT_TRUE(positional.isSurround());
    EXPECT_FLOAT_EQ(positional.getDistance(), 5.0f);
    SoundSource plain(*mixer, &wind);
    plain.play();
    positional.play();
    mixer->setListenerPosition(orvek::core::Vector(3.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(positional.getDistance(), 4.0f);
    EXPECT_EQ(plain.getPosition(), orvek::core::Vector(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(plain.getDistance(), 0.0f);
}

} // namespace
