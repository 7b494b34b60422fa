// The diplomacy contacts and a dialogue with its leader clip playing, drawn
// for real in a 1024 by 768 window with the data set's clips and saved for a
// person to look at; a few pixels show the advisor, the rows and the clip.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Cinematics/Cinematics.h"
#include "engine/Cinematics/Clip.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/GUI/Cinematic.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/List.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/World/DiplomacyTesting.h"

namespace {

using orvek::core::Vector;

class DiplomacyScreenShotTest : public diplomacytesting::DiplomacyTest {
protected:
    void SetUp() override {
        clips = std::make_unique<orvek::cinematics::Cinematics>();
        clips->getClipManager()->setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Cinematics/Clips/", 1);
        DiplomacyTest::SetUp();
        enterWar(*human, *third);
        meet(*computer, *third);
        setStanding(*computer, *human, FRIENDLY);
        setStanding(*third, *human, HOSTILE);
        computer->setCredits(240.0);
    }
    void TearDown() override {
        DiplomacyTest::TearDown();
        clips.reset();
    }
    bool drawsForReal() const override { return true; }
    orvek::cinematics::Cinematics* cinematicsModule() const override { return clips.get(); }

    std::vector<unsigned char> shoot(const std::string& name) {
        gui->render();
        video->getDisplay()->getFBO().bind();
        std::vector<unsigned char> pixels = video->getRenderer()->getPixels(Vector(1024.0f, 768.0f));
        EXPECT_TRUE(video->getDisplay()->capturePNG((clientguitesting::screenshotFolder() / name).string()));
        video->getRenderer()->setFBO(nullptr);
        return pixels;
    }
    // The colour at a point given from the top left.
    static std::vector<int> at(const std::vector<unsigned char>& frame, const Vector& point) {
        const auto x = static_cast<std::size_t>(point.getX());
        const auto y = static_cast<std::size_t>(point.getY());
        const std::size_t index = (y * 1024 + x) * 3;
        return {frame[index], frame[index + 1], frame[index + 2]};
    }
    // Lets the front clip reach a picture, drawing frames meanwhile.
    bool playing() {
        for (int i = 0; i < 400; ++i) {
            const orvek::gui::Cinematic* front = dialogue().getCinematicQueue().front();
            if (front->getClip() != nullptr && front->getClip()->getFrame() != nullptr && i > 40) {
                return true;
            }
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Runs frames as slow as the client's under load (a frame or two a
    // second, longer than the dialogue's fade-in) until the dialogue is
    // drawn at all; false when it never was.
    bool untilDrawn() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (dialogue().getBlendFactor() == 0.0) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            now += SLOW_FRAME;
            gui->runFrame();
        }
        return true;
    }
    static constexpr unsigned int SLOW_FRAME = 600;

    std::unique_ptr<orvek::cinematics::Cinematics> clips;
};

TEST_F(DiplomacyScreenShotTest, TheContactsAndADialogueWithItsLeaderClip) {
    diplomacy().setVisible(true, true);
    diplomacy().bringToFront();
    frames(60);
    dismissReportAndTip();
    ASSERT_TRUE(diplomacy().isVisible());
    std::vector<unsigned char> frame = shoot("DiplomacyPanel.png");
    // The advisor's picture: its backdrop is no panel grey.
    orvek::gui::Image& advisor = *diplomacy().getAdvisorImage();
    const Vector middle = advisor.getAbsolutePosition() + advisor.getDimension() * 0.5f;
    const std::vector<int> face = at(frame, middle);
    EXPECT_GT(face[0], 120) << face[0] << " " << face[1] << " " << face[2];
    EXPECT_EQ(diplomacy().getContactsList()->getItemCount(), 2u);

    diplomacy().setVisible(false, true);
    dialogue().startDialogue(*computer, false);
    dialogue().bringToFront();
    ASSERT_TRUE(playing());
    EXPECT_TRUE(dialogue().getCinematicQueue().front()->isPlaying());
    EXPECT_FALSE(dialogue().getPortraitImage()->isVisible());
    // A report waits while the dialogue is open; a tip does not.
    dismissReportAndTip(false, true);
    EXPECT_FALSE(hud().getReportPanel()->isVisible());
    frame = shoot("Dialogue.png");
    // The Forge's leader stands before an orange backdrop: red over blue in
    // the clip's upper corner.
    orvek::gui::Field& field = *dialogue().getCinematicField();
    const std::vector<int> corner = at(frame, field.getAbsolutePosition() + Vector(12.0f, 12.0f));
    EXPECT_GT(corner[0], corner[2] + 20) << corner[0] << " " << corner[1] << " " << corner[2];

    // A hostile partner, with the answers toward an enemy.
    dialogue().reset();
    dialogue().startDialogue(*third, false);
    dialogue().bringToFront();
    ASSERT_TRUE(playing());
    dismissReportAndTip(false, true);
    EXPECT_FALSE(hud().getReportPanel()->isVisible());
    shoot("DialogueHostile.png");
}

TEST_F(DiplomacyScreenShotTest, TheLeaderShowsFromTheFirstFrameOfEveryOpening) {
    dismissReportAndTip();
    // The second opening plays the same clip again.
    for (const char* shot : {"DialogueFirstFrame.png", "DialogueFirstFrameAgain.png"}) {
        dialogue().startDialogue(*computer, false);
        dialogue().bringToFront();
        ASSERT_TRUE(dialogue().isVisible()) << shot;
        ASSERT_TRUE(untilDrawn()) << shot;
        ASSERT_EQ(dialogue().getBlendFactor(), 1.0) << "faded in within the frame";
        EXPECT_TRUE(dialogue().getCinematicQueue().front()->hasPicture()) << shot;
        EXPECT_FALSE(dialogue().getPortraitImage()->isVisible()) << shot;
        const std::vector<unsigned char> frame = shoot(shot);
        // The Forge's orange backdrop in the clip's upper corner, and the
        // leader in its middle: no black field.
        orvek::gui::Field& field = *dialogue().getCinematicField();
        const std::vector<int> corner = at(frame, field.getAbsolutePosition() + Vector(12.0f, 12.0f));
        EXPECT_GT(corner[0], corner[2] + 20) << shot << ": " << corner[0] << " " << corner[1] << " " << corner[2];
        const std::vector<int> middle = at(frame, field.getAbsolutePosition() + field.getDimension() * 0.5f);
        EXPECT_GT(middle[0] + middle[1] + middle[2], 150) << shot << ": " << middle[0] << " " << middle[1] << " "
                                                         << middle[2];
        dialogue().reset();
        ASSERT_TRUE(runUntil([this] { return dialogue().getBlendFactor() == 0.0; }));
    }
}

} // namespace
