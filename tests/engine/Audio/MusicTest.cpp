/*
 * Checks streamed music against the Vorbis library's own length for the same file, reading buffer
 * sizes back through OpenAL. Opening fills both buffers, and the tests then refill them in turn,
 * as playback would, until the stream runs out. Reopening and unreadable files are covered too.
 * The fixture's mixer must exist before any OpenAL query is made.
 */
#include "engine/Audio/Music.h"

#include <memory>
#include <string>
#include <vector>

#include <AL/al.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>
#include <gtest/gtest.h>

#include "engine/Audio/Mixer.h"
#include "tests/engine/Audio/OpenALTesting.h"

namespace {

using audiotest::THEME;

ALint sizeOf(unsigned int buffer) {
    // Starts at -1 so that a failed query, which writes nothing, cannot pass for an empty buffer
    // of size 0.
    ALint size = -1;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

class MusicTest : public ::testing::Test {
protected:
    // Must stay above the mixer: members are built in order, so the driver variable is set before
    // the mixer is constructed.
    audiotest::NullDriver driver;
    std::unique_ptr<orvek::audio::Mixer> mixer = std::make_unique<orvek::audio::Mixer>();
};

// Every chunk of the stream is full but the last; the refill after the last
// answers false and leaves the buffer alone. 2 s of 44.1 kHz stereo are not a
// multiple of the chunk.
TEST_F(MusicTest, StreamsFullChunksThenTheRestThenNothing) {
    OggVorbis_File file;
    ASSERT_EQ(ov_fopen(THEME.c_str(), &file), 0);
    // Frames times 4 gives bytes: two channels of two bytes each. 88200 frames would make 352800
    // bytes.
    const long total = static_cast<long>(ov_pcm_total(&file, -1)) * 4;
    ov_clear(&file);
    ASSERT_NE(total % orvek::audio::Music::CHUNK_SIZE, 0);

    orvek::audio::Music music("Theme", THEME);
    EXPECT_EQ(music.getDuration(), 0.0);
    music.open();
    ASSERT_TRUE(music.isOpen());
    EXPECT_NEAR(music.getDuration(), 2.0, 1e-3);
    EXPECT_DOUBLE_EQ(music.getBufferDuration(), 8192.0 / 44100.0);
    const auto buffers = music.getBuffers();
    std::vector<ALint> sizes = {sizeOf(buffers[0]), sizeOf(buffers[1])};
    // Refills alternate from buffer 0, so the entry at index k of sizes always belongs to buffer k
    // % 2; the lookup of the last buffer relies on this.
    for (int i = 0; music.stream(buffers[i % 2]); ++i) {
        ASSERT_LT(i, 100) << "the stream does not end";
        sizes.push_back(sizeOf(buffers[i % 2]));
    }
    long sum = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(i);
        if (i + 1 < sizes.size()) {
            EXPECT_EQ(sizes[i], static_cast<ALint>(orvek::audio::Music::CHUNK_SIZE));
        }
        sum += sizes[i];
    }
    EXPECT_EQ(sum, total);
    const ALint last = sizes.back();
    const unsigned int lastBuffer = buffers[(sizes.size() - 1) % 2];
    EXPECT_FALSE(music.stream(lastBuffer));
    EXPECT_EQ(sizeOf(lastBuffer), last);

    music.close();
    EXPECT_FALSE(music.isOpen());
    EXPECT_FALSE(music.stream(buffers[0]));
    EXPECT_NEAR(music.getDuration(), 2.0, 1e-3);
    EXPECT_EQ(music.getTime(), 0.0);
}

// open on an open music starts over from the first chunk.
TEST_F(MusicTest, OpenRestartsFromTheBeginning) {
    orvek::audio::Music music("Theme", THEME);
    music.open();
    const double afterOpen = music.getTime();
    // The clock already counts both buffers filled by opening, about 0.37 s.
    EXPECT_NEAR(afterOpen, 2 * music.getBufferDuration(), 0.01);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(music.stream(music.getBuffers()[i % 2]));
    }
    // Four refills add four buffer lengths; asking for more than three leaves room for rounding.
    EXPECT_GT(music.getTime(), afterOpen + 3 * music.getBufferDuration());
    music.open();
    EXPECT_NEAR(music.getTime(), afterOpen, 1e-6);
}

// A music that cannot be read stays closed, warns on each open and leaves
// its buffers unfilled.
TEST_F(MusicTest, UnreadableFileStaysClosed) {
    testsupport::TemporaryDirectory folder("MusicTest");
    const std::string text = (folder.path() / "Text.ogg").string();
    testsupport::writeFile(text, std::string(200, 'x'));
    for (const std::string& path : {(folder.path() / "Missing.ogg").string(), text}) {
        SCOPED_TRACE(path);
        audiotest::LogCapture log;
        orvek::audio::Music music("Broken", path);
        music.open();
        music.open();
        EXPECT_FALSE(music.isOpen());
        // Exactly two, one for each open, so constructing the music must not log this warning.
        EXPECT_EQ(log.count("Could not load from file \"" + path + "\""), 2);
        EXPECT_EQ(sizeOf(music.getBuffers()[0]), 0);
        EXPECT_FALSE(music.stream(music.getBuffers()[0]));
        EXPECT_EQ(music.getDuration(), 0.0);
    }
}

} // namespace
