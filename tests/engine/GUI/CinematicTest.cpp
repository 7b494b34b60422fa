/*
 * Plays a short test clip through the cinematic widget and checks its timing, its pictures, its
 * end and its clean-up. The fixture creates the audio and cinematics modules, fills both from the
 * clip directory and hands them to the widget test base through two overrides. Playback moves only
 * as the tests call update(), with a play() request taking effect at the next update. Decoding
 * runs at its own pace, so tests poll with a time limit for pictures instead of expecting them at
 * once.
 */
#include "engine/GUI/Cinematic.h"

#include <memory>

#include "engine/Audio/Audio.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/MusicSource.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Cinematics/Clip.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/Core/Exception.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "tests/engine/Audio/OpenALTesting.h"
#include "tests/engine/Cinematics/ClipTesting.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::Cinematic;
using widgettesting::v;

class CinematicTest : public widgettesting::WidgetTest {
protected:
    void SetUp() override {
        // OpenAL Soft's null driver: a device without output.
        drivers = std::make_unique<audiotest::ScopedEnvironment>("ALSOFT_DRIVERS", "null");
        // Created after the environment variable is set, so that the driver choice is already in
        // place when audio starts.
        audioModule = std::make_unique<orvek::audio::Audio>();
        cinematicsModule = std::make_unique<orvek::cinematics::Cinematics>();
        const std::string clips = std::string(TARSUNE_SOURCE_DIR) + "/Data/Cinematics/Clips/";
        cinematicsModule->getClipManager()->setFromDirectory(clips, 1);
        // Both managers read the same directory, which is why one name serves for setVideo() and
        // setAudio() alike.
        audioModule->getMusicManager()->setFromDirectory(clips, 1);
        // The overrides below return these modules, so they are created and filled before the base
        // set-up runs.
        WidgetTest::SetUp();
        widget = root().addChild(root().getFactory().createCinematic());
        // Delivers what adding the widget has queued, so that a test starts with that behind it.
        root().sendQueuedMessages();
    }
    void TearDown() override {
        // The reverse of the set-up: the base goes first, while the modules its widgets use still
        // exist, and the environment is restored last.
        WidgetTest::TearDown();
        cinematicsModule.reset();
        audioModule.reset();
        drivers.reset();
    }
    orvek::audio::Audio* audio() override { return audioModule.get(); }
    orvek::cinematics::Cinematics* cinematics() override { return cinematicsModule.get(); }

    // Whether the clip shows a picture: the one the last update handed out,
    // or else one that updates advancing by nothing bring, within the limit.
    // A fast decoder may have handed out the only due picture already.
    bool waitForPicture() {
        return cliptest::waitFor([this] {
            if (widget->getClip()->getFrame() != nullptr) {
                return true;
            }
            // Zero elapsed time lets a decoded picture come through without moving the clock, so
            // waiting does not disturb later checks of getTime().
            widget->update(0);
            return widget->getClip()->getFrame() != nullptr;
        });
    }
    // Starts the clip and lets it reach its first picture.
    void start() {
        widget->setVideo("FrameCounter");
        widget->setAudio("FrameCounter");
        widget->play();
        // This update carries out the pending start and does not advance the clip, whatever time
        // it is given.
        widget->update(40);
        // A fatal assertion in a helper returns from the helper only; the calling test would carry
        // on after the failure.
        ASSERT_TRUE(waitForPicture());
    }

    std::unique_ptr<audiotest::ScopedEnvironment> drivers;
    std::unique_ptr<orvek::audio::Audio> audioModule;
    std::unique_ptr<orvek::cinematics::Cinematics> cinematicsModule;
    Cinematic* widget = nullptr;
};

TEST_F(CinematicTest, WithoutAClipNothingPlays) {
    EXPECT_TRUE(widget->isAutoSize());
    EXPECT_TRUE(widget->isProgressive());
    EXPECT_NE(widget->getAudioSource(), nullptr);
    EXPECT_EQ(widget->getDuration(), 0.0);
    EXPECT_EQ(widget->getTime(), 0.0);
    widget->play();
    // With no clip there is nothing to start, so play() leaves no pending start behind. The calls
    // that follow only have to pass without an exception.
    EXPECT_FALSE(widget->isPlaying());
    widget->update(40);
    widget->seek(1.0);
    widget->pause();
    widget->stop();
    EXPECT_FALSE(widget->isPlaying());

    // Unknown names fail; the name is kept and the widget has no clip.
    EXPECT_THROW(widget->setVideo("Intro"), orvek::core::Exception);
    // The name is stored even though the lookup threw, so a name alone does not prove that there
    // is a clip.
    EXPECT_EQ(widget->getVideoName(), "Intro");
    EXPECT_EQ(widget->getClip(), nullptr);
    EXPECT_THROW(widget->setAudio("Intro"), orvek::core::Exception);
    widget->setAudio("");
}

TEST_F(CinematicTest, TakesTheClipsSizeAndShowsItsPictures) {
    widget->setVideo("FrameCounter");
    EXPECT_EQ(widget->getDimension(), v(64.0f, 48.0f));
    EXPECT_EQ(widget->getTexture()->getDimension(), v(64.0f, 48.0f));
    EXPECT_EQ(widget->getImage()->getStoredDimension(), v(64.0f, 48.0f));
    EXPECT_NEAR(widget->getDuration(), 4.0, 0.05);

    widget->play();
    EXPECT_TRUE(widget->isPlaying()) << "a start is pending";
    // The large step makes the next check telling: if the starting update counted its time, the
    // clock would show 0.5 instead of 0.
    widget->update(500);
    EXPECT_TRUE(widget->getClip()->isPlaying());
    EXPECT_NEAR(widget->getTime(), 0.0, 1e-9) << "the starting update advances by nothing";
    widget->update(40);
    // update() takes milliseconds and getTime() gives seconds, so 40 becomes 0.04.
    EXPECT_NEAR(widget->getTime(), 0.04, 1e-6);
    ASSERT_TRUE(waitForPicture());

    // About a second in, the picture on screen is the clip's current one.
    for (int i = 0; i < 24; ++i) {
        // 24 steps of 40 ms add 960 ms to the 40 ms already played, which puts the clock at one
        // second.
        widget->update(40);
    }
    ASSERT_TRUE(cliptest::waitFor([this] {
        // The clock stands still while the decoder catches up; asking for picture 20 or later
        // leaves it some room.
        widget->update(0);
        const void* picture = widget->getClip()->getFrame();
        return picture != nullptr && cliptest::pictureNumber(picture) >= 20;
    }));
    // Noted before drawing, as the number that the drawn pixels have to show.
    const int shown = cliptest::pictureNumber(widget->getClip()->getFrame());
    widget->setPosition(v(100.0f, 100.0f));
    const std::vector<unsigned char> frame = draw();
    std::vector<unsigned char> rows;
    // Rows 100 to 147 and columns 100 to 163 are exactly the 64 by 48 widget at (100, 100). They
    // are joined row by row into one picture, so that its number can be read from the screen.
    for (int y = 100; y < 148; ++y) {
        for (int x = 100; x < 164; ++x) {
            const std::vector<unsigned char> p = pixel(frame, x, y);
            rows.insert(rows.end(), p.begin(), p.end());
        }
    }
    EXPECT_EQ(cliptest::pictureNumber(rows.data(), 24), shown);
    saveArtefact("Cinematic.png");
}

TEST_F(CinematicTest, HoldsTheClipsFirstPictureBeforeItPlays) {
    // A window shown at once draws the clip's first picture, not an empty
    // texture: it is there without an update.
    const auto setAndExpectFirstPicture = [this] {
        widget->setVideo("FrameCounter");
        EXPECT_TRUE(widget->hasPicture());
        // peekFrame() gives the first picture although no update has handed one out yet.
        ASSERT_NE(widget->getClip()->peekFrame(), nullptr);
        EXPECT_EQ(cliptest::pictureNumber(widget->getClip()->peekFrame()), 0);
    };
    setAndExpectFirstPicture();

    // Played two seconds in and set again, the clip starts over at its first
    // picture, not where it was last sought.
    widget->play();
    widget->update(40);
    widget->seek(2.0);
    ASSERT_TRUE(cliptest::waitFor([this] {
        // Each poll also advances the clip. Reaching picture 50 proves that it has really left its
        // start before it is set again.
        widget->update(40);
        const void* picture = widget->getClip()->getFrame();
        return picture != nullptr && cliptest::pictureNumber(picture) >= 50;
    }));
    widget->setVideo("");
    // The widget has let go of its picture here, so the check that follows cannot pass on a
    // leftover.
    EXPECT_FALSE(widget->hasPicture());
    setAndExpectFirstPicture();
    // Playing hands out that picture first.
    widget->play();
    // The starting update advances by nothing, so the picture handed out is still number 0.
    widget->update(40);
    ASSERT_NE(widget->getClip()->getFrame(), nullptr);
    EXPECT_EQ(cliptest::pictureNumber(widget->getClip()->getFrame()), 0);
}

TEST_F(CinematicTest, EndsOrStartsOverWithRepeat) {
    start();
    EXPECT_TRUE(widget->isPlaying());
    // The clip lasts about 4 seconds, so from 3.9 only a few updates of 40 ms are needed to reach
    // the end.
    widget->seek(3.9);
    EXPECT_TRUE(cliptest::waitFor([this] {
        widget->update(40);
        return !widget->isPlaying();
    })) << "without repeat it ends and stays ended";
    // One more update shows that the widget does not start again by itself after the end.
    widget->update(40);
    EXPECT_FALSE(widget->isPlaying());

    widget->setRepeat(true);
    widget->play();
    widget->update(40);
    ASSERT_TRUE(waitForPicture());
    widget->seek(3.9);
    bool startedOver = cliptest::waitFor([this] {
        widget->update(40);
        // After the seek to 3.9, a time below 1.0 means that the clip went back to its start.
        // Asking for a playing clip as well rules out one that merely stopped there.
        return widget->getClip()->isPlaying() && widget->getTime() < 1.0;
    });
    EXPECT_TRUE(startedOver);
    EXPECT_TRUE(widget->isPlaying());
    // Turning repeat off during playback affects only what happens at the end; the running clip
    // goes on.
    widget->setRepeat(false);
    EXPECT_TRUE(widget->getClip()->isPlaying());
    EXPECT_TRUE(widget->isPlaying());
}

TEST_F(CinematicTest, StopPauseAndHiding) {
    start();
    widget->stop();
    // Unlike a start, a stop shows in isPlaying() without waiting for an update.
    EXPECT_FALSE(widget->isPlaying()) << "at once";

    widget->play();
    widget->update(40);
    for (int i = 0; i < 10; ++i) {
        widget->update(40);
    }
    widget->pause();
    const double paused = widget->getTime();
    // Ten updates of 40 ms after the starting one make 0.4 seconds, so 0.3 leaves a margin. It
    // also makes the later check meaningful, as a clip restarted from 0 would fall below the
    // paused time.
    EXPECT_GT(paused, 0.3);
    EXPECT_FALSE(widget->isPlaying());
    widget->play();
    widget->update(40);
    EXPECT_GE(widget->getTime(), paused - 1e-6) << "the clip goes on where it paused";
    EXPECT_TRUE(widget->getClip()->isPlaying());

    // Hidden (blend factor 0), clip and music stop.
    widget->setVisible(false, false);
    // Hiding reaches the clip through the next update, so the checks come after it.
    widget->update(40);
    EXPECT_FALSE(widget->getClip()->isPlaying());
    EXPECT_FALSE(widget->isPlaying());
}

TEST_F(CinematicTest, EveryWidgetHasATextureOfItsOwn) {
    // This widget is not added to the root, so the test owns it and can destroy it halfway
    // through.
    auto second = std::unique_ptr<Cinematic>(root().getFactory().createCinematic());
    orvek::video::TextureManager& textures = *videoModule().getTextureManager();
    const std::string firstName = widget->getTexture()->getName();
    // Kept as a copy, because the name is looked up again after the widget and its texture are
    // gone.
    const std::string secondName = second->getTexture()->getName();
    EXPECT_NE(firstName, secondName);
    EXPECT_EQ(textures.contains(firstName), widget->getTexture());
    second->setVideo("FrameCounter");
    second.reset();
    // contains() returns the texture or null, so this shows that the widget took its own texture
    // out of the manager, while the first widget's stays.
    EXPECT_EQ(textures.contains(secondName), nullptr);
    EXPECT_EQ(textures.contains(firstName), widget->getTexture());
    EXPECT_FALSE(cinematicsModule->getClipManager()->get("FrameCounter").isPlaying());
}

} // namespace
