#include "engine/Cinematics/Cinematics.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/Cinematics/ClipManager.h"
#include "engine/Cinematics/FFmpeg/Clip.h"
#include "engine/Core/Exception.h"
#include "tests/engine/Cinematics/ClipTesting.h"

namespace {

// The clip folder loads on worker threads into closed clips; only ".mkv"
// files count, and a name the manager lacks throws.
TEST(CinematicsTest, LoadsClosedClipsByName) {
    orvek::cinematics::Cinematics cinematics;
    orvek::cinematics::ClipManager& clips = *cinematics.getClipManager();
    const std::string folder = std::string(TARSUNE_SOURCE_DIR) + "/Data/Cinematics/Clips/";
    clips.setFromDirectory(folder, 4);
    EXPECT_TRUE(clips.hasExtension(".mkv"));
    EXPECT_FALSE(clips.hasExtension(".ogg"));
    auto* clip = dynamic_cast<orvek::cinematics::ffmpeg::Clip*>(&clips.get("FrameCounter"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getPath(), folder + "FrameCounter.mkv");
    EXPECT_FALSE(clip->isOpen());
    EXPECT_EQ(clip->getName(), "FrameCounter");
    try {
        clips.get("Intro");
        ADD_FAILURE() << "no exception";
    } catch (const orvek::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("\"Intro\" does not exist."), std::string::npos);
    }
    // A clip still open when the module goes closes itself.
    clip->open();
    EXPECT_TRUE(cliptest::waitFor([&] { return clip->getQueuedFramesCount() == 8; }));
}

} // namespace
