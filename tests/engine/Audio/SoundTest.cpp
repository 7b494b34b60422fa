/*
 * Loads sounds whole into OpenAL buffers and compares format, size and duration with expected
 * values and with the frame count the Vorbis library reports. Constructing a sound already loads
 * it, so the tests query its buffer straight away. Files that cannot be decoded are checked
 * through the captured engine log.
 */
#include "engine/Audio/Sound.h"

#include <memory>
#include <string>

#include <AL/al.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>
#include <gtest/gtest.h>

#include "engine/Audio/Mixer.h"
#include "tests/engine/Audio/OpenALTesting.h"

namespace {

// Decoded length of an Ogg Vorbis file in frames, as the library counts it.
long framesOf(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        // The file was never opened, so there is nothing to clear; -1 cannot be mistaken for a
        // real length.
        return -1;
    }
    const long frames = static_cast<long>(ov_pcm_total(&file, -1));
    ov_clear(&file);
    return frames;
}

class SoundTest : public ::testing::Test {
protected:
    // Declared first, so it is also destroyed last: the environment is restored only after the
    // mixer is gone.
    audiotest::NullDriver driver;
    std::unique_ptr<orvek::audio::Mixer> mixer = std::make_unique<orvek::audio::Mixer>();
};

// Channels and rate are those expected of the decoded buffer, which need not match the file: the
// six-channel one is listed with 2.
struct Authored {
    const char* file;
    int channels;
    int rate;
};

// The authored sounds, and a six-channel file mixed down to stereo.
TEST_F(SoundTest, DecodesToBufferOfTheStreamsFormat) {
    const Authored cases[] = {
        {"Data/Audio/Sounds/Interface/Chat.ogg", 1, 22050},
        {"Data/Audio/Sounds/Ambient/Wind.ogg", 2, 22050},
        {"Data/Audio/Sounds/Languages/English/Welcome.ogg", 1, 16000},
        {"tests/engine/Audio/Files/Surround.ogg", 2, 22050},
    };
    for (const Authored& authored : cases) {
        SCOPED_TRACE(authored.file);
        // Built from the source folder, so the test does not depend on the working directory.
        const std::string path = std::string(TARSUNE_SOURCE_DIR) + "/" + authored.file;
        orvek::audio::Sound sound("Sound", path);
        ALint channels = 0;
        ALint bits = 0;
        ALint rate = 0;
        ALint size = 0;
        alGetBufferi(sound.getBuffer(), AL_CHANNELS, &channels);
        alGetBufferi(sound.getBuffer(), AL_BITS, &bits);
        alGetBufferi(sound.getBuffer(), AL_FREQUENCY, &rate);
        alGetBufferi(sound.getBuffer(), AL_SIZE, &size);
        EXPECT_EQ(channels, authored.channels);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(rate, authored.rate);
        const long frames = framesOf(path);
        // Stops here on -1 or an empty stream, before the length is used in the comparisons below.
        ASSERT_GT(frames, 0);
        // A frame holds one 16-bit sample per channel, so 1000 stereo frames take 4000 bytes.
        // Mixing down changes the channels but not the frame count.
        EXPECT_EQ(size, frames * authored.channels * 2);
        EXPECT_NEAR(sound.getDuration(), static_cast<double>(frames) / authored.rate, 1e-3);
    }
}

// A missing file and a file that is no Ogg Vorbis stream: one warning per
// load, an empty buffer and no length; a reload tries again.
TEST_F(SoundTest, UnreadableFilesWarnAndStayEmpty) {
    testsupport::TemporaryDirectory folder("SoundTest");
    const std::string text = (folder.path() / "Text.ogg").string();
    testsupport::writeFile(text, "This is not an Ogg Vorbis stream, only text long enough to be read.");
    const std::string missing = (folder.path() / "Missing.ogg").string();
    for (const std::string& path : {missing, text}) {
        SCOPED_TRACE(path);
        // A new log for each path, so the counts below start from zero.
        audiotest::LogCapture log;
        orvek::audio::Sound sound("Broken", path);
        EXPECT_EQ(sound.getDuration(), 0.0);
        EXPECT_EQ(sound.getPath(), path);
        ALint size = -1;
        alGetBufferi(sound.getBuffer(), AL_SIZE, &size);
        EXPECT_EQ(size, 0);
        EXPECT_EQ(log.count("Could not load from file \"" + path + "\""), 1);
        sound.load();
        EXPECT_EQ(log.count("Could not load from file \"" + path + "\""), 2);
    }
}

} // namespace
