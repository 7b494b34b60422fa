#include "engine/Audio/Mixer.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <AL/al.h>
#include <gtest/gtest.h>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Music.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/MusicSource.h"
#include "engine/Audio/Sound.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "tests/engine/Audio/OpenALTesting.h"

// OpenAL Soft hands property updates to its mixing thread through atomics
// in code built without ThreadSanitizer, which then sees the thread's copies
// of memory the library allocated on the main thread as races.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libopenal.so.1\nrace:libopenal.so.1\n";
}

namespace {

using orvek::audio::Mixer;
using orvek::audio::MusicSource;
using orvek::audio::SoundSource;
using orvek::core::Vector;

using audiotest::WIND;
const std::string CHAT = (audiotest::dataFolder() / "Audio" / "Sounds" / "Interface" / "Chat.ogg").string();
using audiotest::THEME;

// A sound source that reports its deletion.
class TracedSoundSource : public SoundSource {
public:
    TracedSoundSource(Mixer& mixer, orvek::audio::Sound* sound, bool& deleted)
        : SoundSource(mixer, sound), deleted(deleted) {}
    ~TracedSoundSource() override { deleted = true; }

private:
    bool& deleted;
};

ALint stateOf(int channel) {
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(channel), AL_SOURCE_STATE, &state);
    return state;
}

class MixerTest : public ::testing::Test {
protected:
    audiotest::NullDriver driver;
    std::unique_ptr<Mixer> mixer = std::make_unique<Mixer>();
    orvek::audio::Sound wind{"Wind", WIND};
    orvek::audio::Sound chat{"Chat", CHAT};

    // A looping positional sound source at the given distance, playing.
    std::unique_ptr<SoundSource> playAt(float distance) {
        auto source = std::make_unique<SoundSource>(*mixer, &wind);
        source->setRepeat(true);
        source->setPosition(Vector(distance, 0.0f, 0.0f));
        source->play();
        return source;
    }

    // 28 looping sources at distances 10 to 37, each with a channel.
    std::vector<std::unique_ptr<SoundSource>> fillChannels() {
        std::vector<std::unique_ptr<SoundSource>> sources;
        for (unsigned int i = 0; i < Mixer::CHANNELS_SOUND; ++i) {
            sources.push_back(playAt(10.0f + static_cast<float>(i)));
        }
        mixer->update(0.0);
        return sources;
    }
};

TEST_F(MixerTest, StartsWithDefaultsAndItsPools) {
    EXPECT_TRUE(mixer->hasDevice());
    EXPECT_EQ(mixer->getSoundChannels().size(), Mixer::CHANNELS_SOUND);
    EXPECT_EQ(mixer->getMusicChannels().size(), Mixer::CHANNELS_MUSIC);
    for (unsigned int channel : mixer->getSoundChannels()) {
        EXPECT_TRUE(alIsSource(channel));
    }
    EXPECT_EQ(mixer->getReferenceDistance(), 1.0f);
    EXPECT_EQ(mixer->getRolloffFactor(), 1.0f);
    EXPECT_EQ(mixer->getListenerPosition(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(mixer->isPlayingSound());
    EXPECT_FALSE(mixer->isPlayingMusic());
}

// The master group is the listener gain and the answer for unknown groups.
TEST_F(MixerTest, VolumeGroupsFallBackToTheMaster) {
    mixer->setVolume(0.5f, "Music");
    mixer->setVolume(0.25f, "");
    ALfloat listener = 0.0f;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_EQ(listener, 0.25f);
    EXPECT_EQ(mixer->getVolume("Music"), 0.5f);
    EXPECT_EQ(mixer->getVolume("Voice"), 0.25f);
    mixer->setVolume(0.75f, "Music");
    EXPECT_EQ(mixer->getVolume("Music"), 0.75f);

    auto source = std::make_unique<SoundSource>(*mixer, &wind);
    source->setRepeat(true);
    source->setVolumeGroup("Music");
    source->play();
    mixer->update(0.0);
    ALfloat gain = 0.0f;
    alGetSourcef(static_cast<ALuint>(source->getID()), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.75f);
    mixer->setVolume(0.5f, "Music");
    mixer->update(0.01);
    alGetSourcef(static_cast<ALuint>(source->getID()), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

// With every sound channel busy, a farther source is dropped without being
// stopped; a nearer one takes the farthest one's channel in the same pass.
TEST_F(MixerTest, CapsSoundsToTheNearest) {
    {
        auto sources = fillChannels();
        for (const auto& source : sources) {
            ASSERT_NE(source->getID(), -1);
        }
        auto farther = playAt(100.0f);
        mixer->update(0.01);
        EXPECT_EQ(farther->getID(), -1);
        EXPECT_TRUE(farther->isPlaying());
        // Dropped from the mixer: a channel freed later is not given to it.
        sources.front()->stop();
        mixer->update(0.01);
        EXPECT_EQ(farther->getID(), -1);
    }
    EXPECT_FALSE(mixer->isPlayingSound());

    auto sources = fillChannels();
    const int farthestChannel = sources.back()->getID();
    auto nearer = playAt(5.0f);
    mixer->update(0.01);
    EXPECT_FALSE(sources.back()->isPlaying());
    EXPECT_EQ(sources.back()->getID(), -1);
    EXPECT_EQ(nearer->getID(), farthestChannel);
    EXPECT_EQ(stateOf(farthestChannel), AL_PLAYING);
}

// A managed source beyond the cap ends there, with or without a channel; a
// paused one that holds a channel gives it up so the pass ends within the cap.
TEST_F(MixerTest, CapEndsManagedAndPausedSources) {
    struct Case {
        const char* name;
        bool managed;
        bool bound;
        bool paused;
    };
    const Case cases[] = {
        {"managed farthest with a channel", true, true, false},
        {"managed farther without a channel", true, false, false},
        {"paused farthest with a channel", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sources = fillChannels();
        bool deleted = false;
        auto* extra = new TracedSoundSource(*mixer, &wind, deleted);
        extra->setRepeat(true);
        extra->setManaged(c.managed);
        std::unique_ptr<SoundSource> owned(c.managed ? nullptr : extra);
        int freed = -1;
        if (c.bound) {
            // Replace the farthest of the 28 by this one.
            sources.back().reset();
            extra->setPosition(Vector(37.0f, 0.0f, 0.0f));
            extra->play();
            mixer->update(0.0);
            ASSERT_NE(extra->getID(), -1);
            freed = extra->getID();
            if (c.paused) {
                extra->pause();
                mixer->update(0.01);
                ASSERT_EQ(stateOf(freed), AL_PAUSED);
            }
        } else {
            extra->setPosition(Vector(100.0f, 0.0f, 0.0f));
            extra->play();
        }
        auto nearer = playAt(5.0f);
        mixer->update(0.01);
        EXPECT_NE(nearer->getID(), -1);
        if (c.managed) {
            EXPECT_TRUE(deleted);
        } else {
            EXPECT_FALSE(deleted);
            EXPECT_EQ(extra->getID(), -1);
            EXPECT_EQ(nearer->getID(), freed);
        }
        sources.clear();
        nearer.reset();
        owned.reset();
        mixer->update(0.01);
        EXPECT_FALSE(mixer->isPlayingSound());
    }
}

// Equal distances keep the order of registration: the newest go first.
TEST_F(MixerTest, ManagedSourcesStillRegisteredGoWithTheMixer) {
    bool playingDeleted = false;
    bool pausedDeleted = false;
    auto* playing = new TracedSoundSource(*mixer, &wind, playingDeleted);
    playing->setManaged(true);
    playing->setRepeat(true);
    playing->play();
    auto* paused = new TracedSoundSource(*mixer, &chat, pausedDeleted);
    paused->setManaged(true);
    paused->play();
    mixer->update(0.0);
    paused->pause();
    SoundSource own(*mixer, &chat);
    own.play();
    mixer->update(0.0);
    ASSERT_TRUE(mixer->isPlayingSound());

    own.stop();
    mixer.reset();
    EXPECT_TRUE(playingDeleted);
    EXPECT_TRUE(pausedDeleted);
}

TEST_F(MixerTest, NonPositionalSourcesRankFirstInRegistrationOrder) {
    std::vector<std::unique_ptr<SoundSource>> sources;
    for (unsigned int i = 0; i < Mixer::CHANNELS_SOUND + 2; ++i) {
        sources.push_back(std::make_unique<SoundSource>(*mixer, &wind));
        sources.back()->setRepeat(true);
        sources.back()->play();
    }
    auto positional = playAt(1.0f);
    mixer->update(0.0);
    for (unsigned int i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(sources[i]->getID() != -1, i < Mixer::CHANNELS_SOUND) << i;
    }
    EXPECT_EQ(positional->getID(), -1);
}

// A sound that plays out is stopped by the next pass, which frees its channel.
TEST_F(MixerTest, FinishedSoundLeavesTheMixer) {
    bool deleted = false;
    auto* source = new TracedSoundSource(*mixer, &chat, deleted);
    source->setManaged(true);
    source->play();
    EXPECT_TRUE(mixer->isPlayingSound());
    ASSERT_TRUE(audiotest::pollUntil([&] { return deleted; }, [&] { mixer->update(0.005); },
                                     std::chrono::seconds(5)));
    EXPECT_FALSE(mixer->isPlayingSound());
    for (unsigned int channel : mixer->getSoundChannels()) {
        EXPECT_NE(stateOf(static_cast<int>(channel)), AL_PLAYING);
    }
}

// A sound that ends between the mixer's look at its channel and the source's
// own update is not played again (the race a loaded machine showed: the sound
// heard twice); the next pass ends it, and the channel, bound anew, plays the
// next sound from its first sample.
TEST_F(MixerTest, ASoundEndingJustAfterTheMixersLookIsNotPlayedAgain) {
    SoundSource first(*mixer, &chat);
    first.play();
    mixer->update(0.0);
    ASSERT_NE(first.getID(), -1);
    const int channel = first.getID();
    ASSERT_TRUE(audiotest::pollUntil([&] { return stateOf(channel) == AL_STOPPED; }, [] {},
                                     std::chrono::seconds(5)));
    first.update(0.01);
    EXPECT_EQ(stateOf(channel), AL_STOPPED);
    mixer->update(0.01);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(first.getID(), -1);

    SoundSource second(*mixer, &chat);
    second.play();
    mixer->update(0.0);
    ASSERT_NE(second.getID(), -1);
    EXPECT_EQ(stateOf(second.getID()), AL_PLAYING);
    EXPECT_LT(second.getTime(), chat.getDuration() / 2.0);
}

// Music streams to its end through the thread's refills, then stops; a
// repeating one starts over.
TEST_F(MixerTest, MusicStreamsToItsEndAndRepeats) {
    orvek::audio::Music theme("Theme", THEME);
    MusicSource source(*mixer, &theme);
    source.play();
    EXPECT_TRUE(mixer->isPlayingMusic());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(audiotest::pollUntil([&] { return !source.isPlaying(); }, [&] { mixer->update(0.005); },
                                     std::chrono::seconds(10)));
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(played, 1.8);
    EXPECT_FALSE(mixer->isPlayingMusic());
    EXPECT_FALSE(theme.isOpen());

    source.setRepeat(true);
    source.play();
    double latest = 0.0;
    bool restarted = false;
    ASSERT_TRUE(audiotest::pollUntil([&] { return restarted && source.getTime() > 0.2; },
                                     [&] {
                                         mixer->update(0.005);
                                         const double now = source.getTime();
                                         restarted = restarted || now < latest - 1.0;
                                         latest = now;
                                     },
                                     std::chrono::seconds(10)));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(theme.isOpen());
    source.stop();
    EXPECT_FALSE(theme.isOpen());
    EXPECT_FALSE(mixer->isPlayingMusic());
}

// A new music set on a playing source, which the streaming thread reads
// meanwhile, is taken up when the source is played again.
TEST_F(MixerTest, MusicChangesWhileStreaming) {
    orvek::audio::Music first("First", THEME);
    orvek::audio::Music second("Second", THEME);
    MusicSource source(*mixer, &first);
    source.play();
    mixer->update(0.0);
    ASSERT_TRUE(first.isOpen());
    for (int i = 0; i < 20; ++i) {
        source.setMusic(i % 2 == 0 ? &second : &first);
        mixer->update(0.005);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    source.setMusic(&second);
    source.fadeIn(0.5);
    mixer->update(0.0);
    EXPECT_FALSE(first.isOpen());
    EXPECT_TRUE(second.isOpen());
    source.stop();
    EXPECT_FALSE(second.isOpen());
}

// A music channel that processed more buffers than the music's two (here a
// foreign one queued behind them while the stream thread was held off) is a
// warning: the thread takes them all off and goes on.
TEST_F(MixerTest, ExtraProcessedBuffersAreAWarning) {
    audiotest::LogCapture log;
    orvek::audio::Music theme("Theme", THEME);
    MusicSource source(*mixer, &theme);
    source.play();
    mixer->update(0.0);
    ASSERT_NE(source.getID(), -1);
    const ALuint channel = static_cast<ALuint>(source.getID());
    ALuint extra = 0;
    alGenBuffers(1, &extra);
    const std::vector<short> silence(4410 * 2, 0);
    alBufferData(extra, AL_FORMAT_STEREO16, silence.data(), static_cast<ALsizei>(silence.size() * sizeof(short)),
                 44100);
    {
        std::lock_guard<std::recursive_mutex> lock(mixer->getStreamMutex());
        alSourceQueueBuffers(channel, 1, &extra);
        // Until the channel has played out all three.
        ASSERT_TRUE(audiotest::pollUntil([&] { return stateOf(static_cast<int>(channel)) == AL_STOPPED; }, [] {},
                                         std::chrono::seconds(5)));
    }
    const std::string warning = "Source " + std::to_string(channel) + " processed 3 buffers.";
    ASSERT_TRUE(audiotest::pollUntil([&] { return log.count(warning) == 1; }, [] {}, std::chrono::seconds(2)));
    // Once the thread's walk is over, the buffer is off the channel again and
    // can be deleted.
    { std::lock_guard<std::recursive_mutex> lock(mixer->getStreamMutex()); }
    alDeleteBuffers(1, &extra);
    EXPECT_FALSE(alIsBuffer(extra));
    // The channel ran dry meanwhile: the next pass ends the source.
    mixer->update(0.01);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(theme.isOpen());
}

// The listener's move recomputes the sound sources' distances at once.
TEST_F(MixerTest, ListenerMoveReranksSounds) {
    auto sources = fillChannels();
    auto late = playAt(60.0f);
    mixer->setListenerPosition(Vector(60.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(late->getDistance(), 0.0f);
    mixer->update(0.01);
    EXPECT_NE(late->getID(), -1);
    EXPECT_FALSE(sources.front()->isPlaying());
}

// Without a device the module warns once when built and once when
// destroyed, and sources play, fade and stop silently.
TEST(MixerDeviceTest, RunsSilentWithoutDevice) {
    AUDIO_TEST_IN_OWN_PROCESS();
    audiotest::ScopedEnvironment drivers("ALSOFT_DRIVERS", "no-such-driver");
    audiotest::LogCapture log;
    {
        orvek::audio::Audio audio;
        Mixer& mixer = *audio.getMixer();
        EXPECT_FALSE(mixer.hasDevice());
        EXPECT_EQ(log.count("Could not initialize audio system."), 1);
        orvek::audio::Sound sound("Chat", CHAT);
        orvek::audio::Music music("Theme", THEME);
        SoundSource voice(mixer, &sound);
        MusicSource song(mixer, &music);
        voice.play();
        song.play();
        song.fadeOut(0.5);
        for (int i = 0; i < 20; ++i) {
            mixer.update(0.05);
        }
        EXPECT_EQ(voice.getID(), -1);
        EXPECT_TRUE(voice.isPlaying());
        EXPECT_TRUE(mixer.isPlayingMusic());
        EXPECT_FALSE(music.isOpen());
        voice.stop();
        song.stop();
        EXPECT_FALSE(mixer.isPlayingSound());
        EXPECT_FALSE(mixer.isPlayingMusic());
    }
    EXPECT_EQ(log.count("Could not initialize audio system."), 1);
    EXPECT_EQ(log.count("Could not close audio device."), 1);
}

// What the device plays, written by the wave-file driver and read back.
// Plays the source to its end on a mixer of its own and returns the output.
std::optional<audiotest::Wave> playThrough(const audiotest::WaveDriver& driver, bool music) {
    {
        Mixer mixer;
        EXPECT_TRUE(mixer.hasDevice());
        orvek::audio::Sound sound("Chat", CHAT);
        orvek::audio::Music theme("Theme", THEME);
        std::unique_ptr<orvek::audio::Source> source;
        if (music) {
            source = std::make_unique<MusicSource>(mixer, &theme);
        } else {
            source = std::make_unique<SoundSource>(mixer, &sound);
        }
        source->play();
        EXPECT_TRUE(audiotest::pollUntil([&] { return !source->isPlaying(); }, [&] { mixer.update(0.005); },
                                         std::chrono::seconds(10)));
        // Let the device write out what it mixed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return audiotest::readWave(driver.getOutput());
}

// The output holds the sound once, as long as the sound.
TEST(MixerOutputTest, CarriesTheSound) {
    AUDIO_TEST_IN_OWN_PROCESS();
    audiotest::WaveDriver driver;
    const auto wave = playThrough(driver, false);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->rate, 22050);
    const auto source = audiotest::decodeOgg(CHAT);
    ASSERT_TRUE(source.has_value());
    // A mono source at the listener reaches each side at about 0.7.
    EXPECT_NEAR(wave->loudSpan(200), source->loudSpan(280), 0.03);
}

// The streamed music reaches the output whole: as long as the file and
// without a gap longer than the file's own.
TEST(MixerOutputTest, CarriesTheStreamedMusicWithoutGaps) {
    AUDIO_TEST_IN_OWN_PROCESS();
    audiotest::WaveDriver driver;
    const auto wave = playThrough(driver, true);
    ASSERT_TRUE(wave.has_value());
    const auto source = audiotest::decodeOgg(THEME);
    ASSERT_TRUE(source.has_value());
    EXPECT_NEAR(wave->loudSpan(200), source->loudSpan(200), 0.05);
    EXPECT_LT(wave->longestQuietRun(200), source->longestQuietRun(200) + 0.03);
}

} // namespace
