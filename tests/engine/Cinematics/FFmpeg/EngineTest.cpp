#include "engine/Cinematics/FFmpeg/Engine.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Cinematics/FFmpeg/Clip.h"
#include "tests/engine/Cinematics/ClipTesting.h"

namespace {

using orvek::cinematics::ffmpeg::Clip;
using orvek::cinematics::ffmpeg::Engine;

// Time for the decoder thread to settle into its wait.
constexpr std::chrono::milliseconds SETTLE(100);

// The thread starts on the first open and is joined on the last close; a
// later open starts a new one.
TEST(FFmpegEngineTest, ThreadLivesWhileClipsAreOpen) {
    Engine engine;
    EXPECT_FALSE(engine.isStreaming());
    Clip first(engine, "First", cliptest::FRAME_COUNTER);
    Clip second(engine, "Second", cliptest::FRAME_COUNTER);
    first.open();
    EXPECT_TRUE(engine.isStreaming());
    second.open();
    first.close();
    EXPECT_TRUE(engine.isStreaming());
    second.close();
    EXPECT_FALSE(engine.isStreaming());
    first.open();
    EXPECT_TRUE(engine.isStreaming());
    EXPECT_TRUE(cliptest::waitFor([&] { return first.getQueuedFramesCount() == 8; }));
    first.close();
    EXPECT_FALSE(engine.isStreaming());
}

// A clip opened while the thread waits has only the first picture, which
// open decodes itself, and gets the others at the next wake-up;
// taking a picture from one of two full clips has the thread decode one more
// for that clip only.
TEST(FFmpegEngineTest, WakesUpForRoomAndPlay) {
    Engine engine;
    Clip first(engine, "First", cliptest::FRAME_COUNTER);
    Clip second(engine, "Second", cliptest::FRAME_COUNTER);
    first.open();
    ASSERT_TRUE(cliptest::waitFor([&] { return first.getQueuedFramesCount() == 8; }));
    std::this_thread::sleep_for(SETTLE);
    second.open();
    std::this_thread::sleep_for(SETTLE);
    EXPECT_EQ(second.getQueuedFramesCount(), 1u);
    second.play();
    ASSERT_TRUE(cliptest::waitFor([&] { return second.getQueuedFramesCount() == 8; }));

    first.play();
    first.update(0.0);
    EXPECT_NE(first.getFrame(), nullptr);
    EXPECT_TRUE(cliptest::waitFor([&] { return first.getQueuedFramesCount() == 8; }));
    std::this_thread::sleep_for(SETTLE);
    EXPECT_EQ(first.getQueuedFramesCount(), 8u);
    EXPECT_EQ(second.getQueuedFramesCount(), 8u);
    first.close();
    second.close();
}

// Registering twice keeps one entry, so one removal ends the thread; a
// removal with nothing registered returns at once.
TEST(FFmpegEngineTest, RegistersOnce) {
    Engine engine;
    Clip clip(engine, "Clip", cliptest::FRAME_COUNTER);
    engine.remove(clip);
    EXPECT_FALSE(engine.isStreaming());
    clip.open();
    engine.add(clip);
    engine.remove(clip);
    EXPECT_FALSE(engine.isStreaming());
    clip.close();
    EXPECT_FALSE(engine.isStreaming());
}

// Wake-ups from the main thread while the decoder passes and waits, over
// and over: none is lost, so every taken picture is replaced.
TEST(FFmpegEngineTest, NoWakeUpIsLost) {
    Engine engine;
    Clip clip(engine, "Clip", cliptest::FRAME_COUNTER);
    clip.open();
    ASSERT_TRUE(cliptest::waitFor([&] { return clip.getQueuedFramesCount() == 8; }));
    clip.play();
    clip.update(0.0);
    // Slightly faster than the clip, so that each update shows the next
    // picture however the sums round; the last eight pictures are never
    // waited for, since the queue cannot be full then.
    for (int picture = 1; picture < 90; ++picture) {
        ASSERT_TRUE(cliptest::waitFor([&] { return clip.getQueuedFramesCount() == 8; })) << picture;
        clip.update(0.041);
        ASSERT_NE(clip.getFrame(), nullptr) << picture;
        ASSERT_EQ(cliptest::pictureNumber(clip.getFrame()), picture);
    }
    clip.close();
}

} // namespace
