/*
 * Checks that sources built through the factory carry the resource and volume group asked for,
 * against small real data folders. The fixture loads sounds and music into the two managers, the
 * factory looks names up there, and the mixer then runs the sources it made. Plain sources belong
 * to the test, while a managed one that has played out is deleted during a mixer pass.
 */
#include "engine/Audio/Factory.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/MusicSource.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Exception.h"
#include "tests/engine/Audio/OpenALTesting.h"

namespace {

class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = std::make_unique<orvek::audio::Audio>();
        const std::string data = audiotest::dataFolder().string();
        audio->getSoundManager()->setFromDirectory(data + "/Audio/Sounds/", 1);
        audio->getMusicManager()->setFromDirectory(data + "/Audio/Music/", 1);
    }

    // Declared before the audio object so that it outlives it: members are destroyed in reverse
    // order.
    audiotest::NullDriver driver;
    std::unique_ptr<orvek::audio::Audio> audio;
};

TEST_F(FactoryTest, ManagersHoldTheDataSetByName) {
    // Names are paths below the loaded folder without the extension, so
    // Audio/Sounds/Interface/Chat.ogg becomes "Interface/Chat".
    EXPECT_NE(audio->getSoundManager()->contains("Interface/Chat"), nullptr);
    EXPECT_NE(audio->getSoundManager()->contains("Ambient/Wind"), nullptr);
    EXPECT_NE(audio->getMusicManager()->contains("Theme"), nullptr);
}

// Sources come in the group given, stopped, with the named resource or none.
TEST_F(FactoryTest, CreatesSourcesInTheirGroup) {
    const orvek::audio::Factory& factory = *audio->getFactory();
    std::unique_ptr<orvek::audio::SoundSource> chat(factory.createSoundSource("Interface", "Interface/Chat"));
    EXPECT_EQ(chat->getVolumeGroup(), "Interface");
    EXPECT_EQ(chat->getSound(), audio->getSoundManager()->contains("Interface/Chat"));
    EXPECT_FALSE(chat->isPlaying());
    EXPECT_FALSE(chat->isManaged());

    // An empty name is no error, unlike an unknown one: the source has no sound, and play() leaves
    // it stopped.
    std::unique_ptr<orvek::audio::SoundSource> empty(factory.createSoundSource("Effects", ""));
    EXPECT_EQ(empty->getSound(), nullptr);
    empty->play();
    EXPECT_FALSE(empty->isPlaying());

    std::unique_ptr<orvek::audio::MusicSource> theme(factory.createMusicSource("", "Theme"));
    EXPECT_EQ(theme->getMusic(), audio->getMusicManager()->contains("Theme"));
    EXPECT_EQ(theme->getVolumeGroup(), "");
    EXPECT_EQ(theme->getDuration(), 0.0);

    // "Theme" exists, but only as music, so the sound lookup must fail for it too.
    for (const char* name : {"Interface/Missing", "Theme"}) {
        try {
            // The delete only matters if no exception comes: it frees the source before the
            // failure is recorded.
            delete factory.createSoundSource("Interface", name);
            ADD_FAILURE() << name;
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + name + "\" does not exist."),
                      std::string::npos);
        }
    }
    EXPECT_THROW(delete factory.createMusicSource("Music", "Interface/Chat"), orvek::core::Exception);
}

// A managed source that plays to its end goes with the next pass; one never
// played stays alive and stopped.
TEST_F(FactoryTest, ManagedSourcesEndThemselves) {
    orvek::audio::Mixer& mixer = *audio->getMixer();
    orvek::audio::SoundSource* chat = audio->getFactory()->createManagedSoundSource("Interface", "Interface/Chat");
    EXPECT_TRUE(chat->isManaged());
    chat->play();
    // The wait asks the mixer, not the source, because chat dangles once the pass has ended it.
    ASSERT_TRUE(audiotest::pollUntil([&] { return !mixer.isPlayingSound(); }, [&] { mixer.update(0.005); },
                                     std::chrono::seconds(5)));

    // Never played, so no pass deletes it and the test can own it without a double delete.
    std::unique_ptr<orvek::audio::MusicSource> idle(audio->getFactory()->createManagedMusicSource("Music", "Theme"));
    mixer.update(0.01);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_TRUE(idle->isManaged());
}

} // namespace
