// What the world screen's panels play on OpenAL Soft's null driver with the
// data set's sounds and voice lines: a report speaks its recording, the
// dialogue speaks the partner's message, a text without a recording is
// skipped in silence, and a click on a button of a shipped skin sounds its
// press and its release. What plays is read off the mixer's channels.

#include <string>
#include <vector>

#include <AL/al.h>
#include <boost/regex.hpp>
#include <gtest/gtest.h>

#include "engine/Audio/Mixer.h"
#include "engine/Audio/Music.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/Sound.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/LanguageManager.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/MessageType.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "tests/game/Client/GUI/World/DiplomacyTesting.h"

namespace {

using tarsune::world::DiplomacyAction;
using tarsune::world::Event;

class VoiceAndClickTest : public diplomacytesting::DiplomacyTest {
protected:
    void SetUp() override {
        DiplomacyTest::SetUp();
        // The world screen takes the mouse, as once its world is complete.
        screen->setInteractive(true);
        ASSERT_TRUE(audio->getMixer()->hasDevice()) << "no null audio device";
        // The data set's effects decoded as sounds, its voice lines streamed as music.
        const std::string folder = guitesting::dataDirectory() + "Audio/Sounds/";
        audio->getSoundManager()->addToBlacklist(boost::regex(".*Languages/.*"));
        audio->getSoundManager()->setFromDirectory(folder, 1);
        audio->getMusicManager()->setFromDirectory(folder, 1);
        frames(2);
        dismissReportAndTip();
    }

    void TearDown() override {
        skin->bind();
        DiplomacyTest::TearDown();
    }

    void speak(const std::string& language) { core->getConfigManager()->set("SpokenLanguage", language); }

    tarsune::client::gui::world::ReportPanel& report() const { return *hud().getReportPanel(); }

    // Leaves every sound channel without a sound: what a channel holds
    // afterwards, the mixer gave it for a sound started since.
    void clearSoundChannels() {
        audio->getMixer()->stopSound();
        for (unsigned int channel : audio->getMixer()->getSoundChannels()) {
            alSourcei(channel, AL_BUFFER, 0);
        }
        ASSERT_EQ(alGetError(), AL_NO_ERROR);
    }

    // How many sound channels the mixer has given the sound since the last clear.
    int plays(const std::string& sound) const {
        const auto buffer = static_cast<ALint>(audio->getSoundManager()->get(sound).getBuffer());
        int count = 0;
        for (unsigned int channel : audio->getMixer()->getSoundChannels()) {
            ALint bound = 0;
            alGetSourcei(channel, AL_BUFFER, &bound);
            count += bound == buffer ? 1 : 0;
        }
        return count;
    }

    // How many music channels play now.
    static int musicChannelsPlaying(orvek::audio::Mixer& mixer) {
        int count = 0;
        for (unsigned int channel : mixer.getMusicChannels()) {
            ALint state = AL_STOPPED;
            alGetSourcei(channel, AL_SOURCE_STATE, &state);
            count += state == AL_PLAYING ? 1 : 0;
        }
        return count;
    }

    // The recording a source streams on a channel of the mixer now (empty: none).
    static std::string streamed(const orvek::audio::MusicSource& source) {
        const orvek::audio::Music* music = source.getStreamedMusic();
        return source.isPlaying() && source.getID() != -1 && music != nullptr ? music->getName() : std::string();
    }

    // Closes the report and the dialogue and waits until both are gone.
    void closeAll() {
        dismissReportAndTip(true, false);
        if (dialogue().isVisible()) {
            dialogue().getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        }
        ASSERT_TRUE(runUntil([this] { return !dialogue().isVisible() && dialogue().getBlendFactor() == 0.0; }));
    }

    std::unique_ptr<orvek::gui::Skin> shipped;
};

TEST_F(VoiceAndClickTest, AReportAndADialogueSpeakTheirRecordingAndALineWithoutOneIsSkipped) {
    struct Case {
        const char* name;
        std::string language;
        bool fromReport;
        std::string voice;
        bool recorded;
    };
    const std::vector<Case> cases = {
        {"an English report", "English", true, "Languages/English/Reports/FlavorCityBuilt", true},
        {"the Forge leader's greeting in English", "English", false, "Languages/English/Forge/Greet1", true},
        {"the same greeting in German", "German", false, "Languages/German/Forge/Greet1", true},
        {"a report that has no German recording", "German", true, "Languages/German/Reports/FlavorCityBuilt", false},
        {"a greeting in a language without recordings", "Latin", false, "Languages/Latin/Forge/Greet1", false},
    };
    setStanding(*computer, *human, NEUTRAL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeAll();
        speak(c.language);
        audiotest::LogCapture log;
        orvek::audio::MusicSource* voice = nullptr;
        if (c.fromReport) {
            world->getEventManager().raise(Event::FlavorCityBuilt, static_cast<int>(human->getID()), {}, nullptr);
            ASSERT_TRUE(runUntil([this] {
                return report().isVisible() && report().getCurrentType() == static_cast<int>(Event::FlavorCityBuilt);
            }));
            EXPECT_EQ(report().getVoiceName(), c.voice);
            voice = &report().getVoiceSource();
        } else {
            dialogue().startDialogue(*computer, false);
            ASSERT_TRUE(runUntil([this] { return dialogue().isVisible(); }));
            EXPECT_EQ(dialogue().getVoice().getName(), c.voice);
            voice = &dialogue().getVoice().getSource();
        }
        // Shown in full, with the mixer's passes of the frames of the fade.
        const orvek::gui::Component& panel =
            c.fromReport ? static_cast<const orvek::gui::Component&>(report()) : dialogue();
        ASSERT_TRUE(runUntil([&] { return panel.getBlendFactor() == 1.0; }));
        if (c.recorded) {
            ASSERT_NE(audio->getMusicManager()->contains(c.voice), nullptr);
            EXPECT_TRUE(runUntil([&] { return streamed(*voice) == c.voice; })) << "streams " << streamed(*voice);
            EXPECT_EQ(musicChannelsPlaying(*audio->getMixer()), 1);
        } else {
            EXPECT_EQ(streamed(*voice), "");
            EXPECT_FALSE(voice->isPlaying());
            EXPECT_EQ(musicChannelsPlaying(*audio->getMixer()), 0);
        }
        // Skipped in silence: not a line of the log names a recording.
        EXPECT_EQ(log.count("Languages/"), 0) << log.text();
        // Closing silences the voice.
        closeAll();
        EXPECT_FALSE(voice->isPlaying());
        EXPECT_TRUE(runUntil([this] { return musicChannelsPlaying(*audio->getMixer()) == 0; }));
    }
}

TEST_F(VoiceAndClickTest, AClickOnAButtonOfAShippedSkinSoundsItsPressAndItsRelease) {
    for (const char* name : {"Default", "Tarsune"}) {
        SCOPED_TRACE(name);
        shipped = std::make_unique<orvek::gui::Skin>(name, guitesting::dataDirectory() + "GUI/Skins/" + name + ".xml");
        shipped->bind();
        closeAll();
        dialogue().startDialogue(*computer, false);
        ASSERT_TRUE(runUntil([this] { return dialogue().isVisible() && dialogue().getBlendFactor() == 1.0; }));
        frames(1);
        clearSoundChannels();
        orvek::gui::Button& close = *dialogue().getCloseButton();
        const orvek::core::Vector at = close.getAbsolutePosition() + close.getDimension() * 0.5f;
        for (int k = 0; k < 2; ++k) {
            script.frame().move(static_cast<int>(at.getX()) + k, static_cast<int>(at.getY()));
            frames(1);
        }
        EXPECT_EQ(plays("Interface/ButtonPressed0"), 0);
        script.frame().press(0);
        frames(1);
        EXPECT_TRUE(close.isPressed());
        EXPECT_EQ(plays("Interface/ButtonPressed0"), 1);
        EXPECT_EQ(plays("Interface/ButtonReleased0"), 0);
        script.frame().release(0);
        frames(1);
        EXPECT_EQ(plays("Interface/ButtonPressed0"), 1);
        EXPECT_EQ(plays("Interface/ButtonReleased0"), 1);
        // The click did what Close does.
        EXPECT_FALSE(dialogue().isVisible());
        skin->bind();
    }
}

TEST_F(VoiceAndClickTest, EveryVoicedReportAndLeaderLineOfTheDataSetHasItsRecording) {
    const orvek::audio::MusicManager& music = *audio->getMusicManager();
    std::vector<std::string> missing;
    for (unsigned int type = Event::FlavorAlienAggressionImminent; type < Event::FlavorWelcome; ++type) {
        const std::string key = "Languages/English/Reports/" + Event::NAME_MAP.at(type);
        if (music.contains(key) == nullptr) {
            missing.push_back(key);
        }
    }
    orvek::core::LanguageManager german("language");
    german.setFromDirectory(guitesting::dataDirectory() + "Core/Languages/German/");
    const std::vector<std::pair<std::string, const orvek::core::LanguageManager*>> languages = {
        {"English", core->getLanguageManager()}, {"German", &german}};
    std::vector<std::string> captions = {"Greet0", "Greet1", "Greet2", DiplomacyAction::FULL_TREASURY_CAPTION};
    for (unsigned int code = 0; code <= DiplomacyAction::AcceptOpenBordersTerminated; ++code) {
        if (const std::string* caption = DiplomacyAction::getCaptionName(code)) {
            captions.push_back(*caption);
        }
    }
    int lines = 0;
    for (const tarsune::world::Player* leader : {human, computer, third}) {
        const std::string faction = leader->getFaction()->getName();
        if (music.contains("Languages/English/Reports/FlavorWelcome" + faction) == nullptr) {
            missing.push_back("the welcome of " + faction);
        }
        for (const auto& [language, table] : languages) {
            for (const std::string& caption : captions) {
                if (table->contains(faction + "/" + caption) == nullptr) {
                    continue;
                }
                ++lines;
                const std::string key = "Languages/" + language + "/" + faction + "/" + caption;
                if (music.contains(key) == nullptr) {
                    missing.push_back(key);
                }
            }
        }
    }
    EXPECT_GT(lines, 100);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

} // namespace
