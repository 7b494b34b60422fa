#include "engine/Cinematics/FFmpeg/Clip.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include "engine/Cinematics/FFmpeg/Engine.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "tests/engine/Cinematics/ClipTesting.h"
#include "tests/support/TestFiles.h"

namespace {

using orvek::cinematics::ffmpeg::Clip;
using orvek::cinematics::ffmpeg::Engine;

class FFmpegClipTest : public ::testing::Test {
protected:
    // Opens the frame-counter clip and waits for its queue to fill.
    std::unique_ptr<Clip> openFull() {
        auto clip = std::make_unique<Clip>(engine, "FrameCounter", cliptest::FRAME_COUNTER);
        clip->open();
        EXPECT_TRUE(cliptest::waitFor([&] { return clip->getQueuedFramesCount() == 8; }));
        return clip;
    }

    // The picture number shown, or -1 for none.
    static int shown(const Clip& clip) {
        return clip.getFrame() != nullptr ? cliptest::pictureNumber(clip.getFrame()) : -1;
    }

    Engine engine;
};

// The clip opens with its size, rate and length and its first picture, to
// be shown before it plays, and its queue fills to 8 while it does not play.
TEST_F(FFmpegClipTest, OpensAndFillsItsQueueWhilePaused) {
    Clip clip(engine, "FrameCounter", cliptest::FRAME_COUNTER);
    EXPECT_FALSE(clip.isOpen());
    EXPECT_EQ(clip.getQueuedFramesCount(), 0u);
    EXPECT_EQ(clip.peekFrame(), nullptr);
    clip.open();
    EXPECT_TRUE(clip.isOpen());
    ASSERT_NE(clip.peekFrame(), nullptr);
    EXPECT_EQ(cliptest::pictureNumber(clip.peekFrame()), 0);
    EXPECT_EQ(clip.getDimension(), orvek::core::Vector(64.0f, 48.0f, 0.0f, 1.0f));
    EXPECT_EQ(clip.getFrameRate(), 25u);
    EXPECT_DOUBLE_EQ(clip.getDuration(), 4.0);
    EXPECT_EQ(clip.getMaxQueuedFrames(), 8u);
    ASSERT_TRUE(cliptest::waitFor([&] { return clip.getQueuedFramesCount() == 8; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(clip.getQueuedFramesCount(), 8u);
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_EQ(clip.getFrame(), nullptr);
    // A second open changes nothing; closing twice neither.
    clip.open();
    EXPECT_EQ(clip.getQueuedFramesCount(), 8u);
    clip.close();
    clip.close();
    EXPECT_FALSE(clip.isOpen());
    EXPECT_EQ(clip.getQueuedFramesCount(), 0u);
}

// Pictures are packed RGB: rows of 64 x 3 = 192 bytes without gaps, so every
// row of a counter picture reads the same number.
TEST_F(FFmpegClipTest, FramesArePackedRows) {
    Clip::Frame frame(AV_PIX_FMT_RGB24, 64, 48);
    EXPECT_EQ(frame.frame->linesize[0], 192);
    auto clip = openFull();
    clip->play();
    clip->update(0.0);
    ASSERT_NE(clip->getFrame(), nullptr);
    const auto* bytes = static_cast<const unsigned char*>(clip->getFrame());
    for (unsigned int row = 1; row < cliptest::HEIGHT; ++row) {
        ASSERT_EQ(std::memcmp(bytes, bytes + row * cliptest::ROW, cliptest::ROW), 0) << row;
    }
    EXPECT_EQ(cliptest::pictureNumber(bytes, cliptest::HEIGHT - 1), 0);
}

struct DueCase {
    const char* name;
    std::vector<double> updates;
    // The picture shown after the last update, -1 for none.
    int shown;
};

// Which picture the updates show, with pictures 0.04 s apart queued from 0
// to 0.28: due once its time has come (the first one at once), dropped when
// more than 0.5 s late, exactly 0.5 s late still shown.
TEST_F(FFmpegClipTest, DueAndLatePictures) {
    const DueCase cases[] = {
        {"start at 0 shows the first", {0.0}, 0},
        {"the first is due at once", {0.01}, 0},
        {"the next is not due yet", {0.0, 0.03}, -1},
        {"the next is due at its time", {0.0, 0.04}, 1},
        {"exactly 0.5 s late is shown", {0.5}, 0},
        {"late ones dropped, the first in time shown", {0.6}, 3},
        {"late ones dropped one update apart", {0.0, 0.57}, 2},
        {"every queued one late: none shown", {2.0}, -1},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = openFull();
        clip->play();
        for (double seconds : c.updates) {
            clip->update(seconds);
        }
        EXPECT_EQ(shown(*clip), c.shown);
    }
}

// When every queued picture was late the decoder jumps to the clip's time
// instead of decoding them all.
TEST_F(FFmpegClipTest, AllLateSeeksToTheClipsTime) {
    auto clip = openFull();
    clip->play();
    clip->update(2.0);
    EXPECT_EQ(clip->getFrame(), nullptr);
    ASSERT_TRUE(cliptest::waitFor([&] { return clip->getQueuedFramesCount() == 8; }));
    clip->update(0.05);
    EXPECT_GE(shown(*clip), 49);
    EXPECT_LE(shown(*clip), 51);
}

struct SeekCase {
    const char* name;
    double target;
    double advance;
    int low;
    int high;
};

// seek and stop move the position whether the clip plays or not; the
// decoder refills from there.
TEST_F(FFmpegClipTest, SeekAndStop) {
    const SeekCase cases[] = {
        {"seek to 1 s", 1.0, 0.02, 24, 26},
        {"seek to 3 s", 3.0, 0.02, 74, 76},
        {"seek back to 0.2 s", 0.2, 0.0, 4, 6},
    };
    auto clip = openFull();
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        clip->seek(c.target);
        EXPECT_EQ(clip->getFrame(), nullptr);
        EXPECT_DOUBLE_EQ(clip->getTime(), c.target);
        ASSERT_TRUE(cliptest::waitFor([&] { return clip->getQueuedFramesCount() == 8; }));
        clip->play();
        clip->update(c.advance);
        EXPECT_GE(shown(*clip), c.low);
        EXPECT_LE(shown(*clip), c.high);
        clip->pause();
    }
    clip->play();
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->getTime(), 0.0);
    EXPECT_EQ(clip->getFrame(), nullptr);
    ASSERT_TRUE(cliptest::waitFor([&] { return clip->getQueuedFramesCount() == 8; }));
    clip->play();
    clip->update(0.0);
    EXPECT_EQ(shown(*clip), 0);
}

// pause holds the time and drops the current picture at the next update.
TEST_F(FFmpegClipTest, PauseHoldsTheTime) {
    auto clip = openFull();
    clip->play();
    clip->update(0.0);
    clip->update(0.04);
    EXPECT_EQ(shown(*clip), 1);
    clip->pause();
    clip->update(0.5);
    EXPECT_EQ(clip->getFrame(), nullptr);
    EXPECT_DOUBLE_EQ(clip->getTime(), 0.04);
    clip->play();
    clip->update(0.04);
    EXPECT_EQ(shown(*clip), 2);
}

struct EndCase {
    const char* name;
    bool repeat;
    bool playing;
    double time;
};

// The end comes on the first update that finds the queue empty past the
// length: a repeating clip goes on from the overshoot, another one stops and
// rewinds.
TEST_F(FFmpegClipTest, EndStopsOrRepeats) {
    const EndCase cases[] = {
        {"without repeat", false, false, 0.0},
        {"with repeat", true, true, 0.3},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = openFull();
        clip->setRepeat(c.repeat);
        clip->seek(3.9);
        ASSERT_TRUE(cliptest::waitFor([&] { return clip->isEndOfFile(); }));
        const unsigned int left = clip->getQueuedFramesCount();
        ASSERT_GT(left, 0u);
        ASSERT_LT(left, 4u);
        clip->play();
        clip->update(0.4);
        // The last pictures are shown (or dropped) before the end comes.
        for (unsigned int i = 0; i < left; ++i) {
            EXPECT_TRUE(clip->isPlaying());
            EXPECT_GE(shown(*clip), 96);
            clip->update(0.0);
        }
        EXPECT_EQ(clip->isPlaying(), c.playing);
        EXPECT_NEAR(clip->getTime(), c.time, 1e-9);
        ASSERT_TRUE(cliptest::waitFor([&] { return clip->getQueuedFramesCount() == 8; }));
        clip->play();
        clip->update(0.03);
        EXPECT_GE(shown(*clip), c.repeat ? 7 : 0);
        EXPECT_LE(shown(*clip), c.repeat ? 8 : 0);
    }
}

// A lower bound keeps what is queued; the decoder adds only once fewer
// pictures than the bound remain.
TEST_F(FFmpegClipTest, LowerQueueBound) {
    auto clip = openFull();
    clip->setMaxQueuedFrames(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(clip->getQueuedFramesCount(), 8u);
    clip->play();
    clip->update(0.0);
    for (int i = 1; i < 4; ++i) {
        clip->update(0.04);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(clip->getQueuedFramesCount(), 4u);
    EXPECT_EQ(shown(*clip), 3);
    clip->update(0.04);
    ASSERT_TRUE(cliptest::waitFor([&] { return clip->getQueuedFramesCount() == 4; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(clip->getQueuedFramesCount(), 4u);
}

// A failed open leaves nothing open, so a later open tries again.
TEST_F(FFmpegClipTest, FailedOpenCleansUp) {
    testsupport::TemporaryDirectory folder("ClipTest");
    const std::string path = (folder.path() / "Late.mkv").string();
    struct Case {
        const char* name;
        std::string source;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", "", "Could not open file."},
        {"not a container", "text", "Could not open file."},
        {"no video stream", cliptest::FRAME_COUNTER_TRACK, "Could not find a video stream."},
    };
    Clip clip(engine, "Late", path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        if (c.source == "text") {
            testsupport::writeFile(path, std::string(4096, 'x'));
        } else if (!c.source.empty()) {
            std::filesystem::copy_file(c.source, path);
        }
        try {
            clip.open();
            ADD_FAILURE() << "open did not throw";
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_FALSE(clip.isOpen());
        EXPECT_FALSE(engine.isStreaming());
    }
    std::filesystem::remove(path);
    std::filesystem::copy_file(cliptest::FRAME_COUNTER, path);
    clip.open();
    EXPECT_TRUE(clip.isOpen());
    EXPECT_TRUE(cliptest::waitFor([&] { return clip.getQueuedFramesCount() == 8; }));
}

// Pictures whose size changes in the stream keep the size fixed at open.
TEST_F(FFmpegClipTest, ResizedPicturesKeepTheOpenedSize) {
    Clip clip(engine, "Resize", cliptest::RESIZE);
    clip.open();
    EXPECT_EQ(clip.getDimension(), orvek::core::Vector(64.0f, 48.0f, 0.0f, 1.0f));
    clip.seek(0.6);
    ASSERT_TRUE(cliptest::waitFor([&] { return clip.getQueuedFramesCount() > 0 && clip.isEndOfFile(); }));
    clip.play();
    clip.update(0.0);
    ASSERT_NE(clip.getFrame(), nullptr);
    const auto* bytes = static_cast<const unsigned char*>(clip.getFrame());
    // The second part is blue; its last pixel lies at the end of 64 x 48.
    const unsigned char* last = bytes + (cliptest::HEIGHT * cliptest::ROW) - 3;
    EXPECT_LT(last[0], 80);
    EXPECT_GT(last[2], 160);
}

} // namespace

namespace {

// Whether the log's records hold a line with the text.
bool logged(const std::string& text) {
    for (const std::string& line : orvek::core::logger.getRecords()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

// The menu clip has a key frame every 2 s, the last at 6 s of 8: a seek past
// it goes back to that key frame and decodes on to the time, with no warning
// and a picture due at once.
TEST_F(FFmpegClipTest, ASeekPastTheLastKeyFrameShowsThePictureOfItsTime) {
    const std::string menu =
        (std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data" / "Cinematics" / "Clips" / "MenuScreen.mkv").string();
    Clip clip(engine, "MenuScreen", menu);
    clip.open();
    ASSERT_TRUE(cliptest::waitFor([&] { return clip.getQueuedFramesCount() == 8; }));
    orvek::core::logger.logInfo("marker");
    clip.seek(7.117);
    ASSERT_TRUE(cliptest::waitFor([&] { return clip.getQueuedFramesCount() > 0; }));
    clip.play();
    clip.update(0.0);
    EXPECT_NE(clip.getFrame(), nullptr) << "the pictures of the key frame before the time are late";
    EXPECT_FALSE(logged("Could not seek"));
}

// A repeating clip whose every queued picture is late past its end jumps
// into its next round, not past its length.
TEST_F(FFmpegClipTest, ALatenessJumpPastTheEndOfARepeatingClipWrapsIntoTheNextRound) {
    auto clip = openFull();
    clip->setRepeat(true);
    clip->seek(3.0);
    ASSERT_TRUE(cliptest::waitFor([&] { return clip->getQueuedFramesCount() == 8; }));
    clip->play();
    clip->update(2.0);
    EXPECT_EQ(clip->getFrame(), nullptr);
    EXPECT_NEAR(clip->getTime(), 1.0, 1e-9);
    ASSERT_TRUE(cliptest::waitFor([&] { return clip->getQueuedFramesCount() == 8; }));
    clip->update(0.02);
    EXPECT_GE(shown(*clip), 24);
    EXPECT_LE(shown(*clip), 26);
    EXPECT_FALSE(logged("Could not seek"));
}
