#pragma once

#include <deque>
#include <string>

#include "engine/Audio/MusicSource.h"
#include "engine/Audio/SoundSource.h"
#include "engine/GUI/Panel.h"
#include "game/Client/GUI/World/VoiceLine.h"

namespace orvek::gui {
class Button;
class Field;
class Image;
class LayoutContainer;
class TextField;
} // namespace orvek::gui

namespace tarsune::world {
class Event;
class Player;
class TieredEntity;
class World;
} // namespace tarsune::world

namespace tarsune::client::gui::world {

class WorldHUD;

// The turn report: what happened to the controlled player in the turn just
// processed, page by page. Each report is a picture, a rich text and, by its
// kind, music, a sound and a spoken line. The panel queues the report events
// of the current turn that concern the controlled player and opens itself
// once the map is quiet (no turn processing, nothing animating, no dialogue
// open); Close shows the next one or hides it.
class ReportPanel : public orvek::gui::Panel {
public:
    static constexpr float WIDTH = 530.0f;
    static constexpr float HEIGHT = 389.0f;
    static constexpr float IMAGE_FIELD_WIDTH = 184.0f;

    explicit ReportPanel(WorldHUD& hud);
    ~ReportPanel() override;

    // Queues the event when it is a report for the controlled player of the
    // current turn, then asks to be shown; a refused event changes nothing.
    void add(const tarsune::world::Event& event);
    // Whether an event is a report the panel shows.
    bool accepts(const tarsune::world::Event& event) const;
    // Forgets every waiting report.
    void clear();
    // Shows the front report of the queue and takes it off; an event removed
    // meanwhile, or one without a report, is skipped with the next one
    // following. Nothing changes when no report is left.
    void refresh();

    void update(unsigned int elapsed) override;
    void setVisible(bool visible, bool notify) override;
    void onMessage(const orvek::core::Message& message) override;

    // What is on display and what waits, for the screen and the tests.
    int getCurrentType() const { return currentType; }
    std::size_t getQueueSize() const { return queue.size(); }
    bool isShowPending() const { return showPending; }
    const std::string& getPicture() const { return picture; }
    const std::string& getMarkup() const { return markup; }
    orvek::gui::Button* getBackgroundButton() const { return backgroundButton; }
    orvek::gui::Button* getWorkshopButton() const { return workshopButton; }
    orvek::gui::Button* getCloseButton() const { return closeButton; }
    orvek::gui::Image* getImage() const { return image; }
    orvek::gui::TextField* getInfoField() const { return infoField; }
    orvek::audio::MusicSource& getMusicSource() { return musicSource; }
    orvek::audio::SoundSource& getSoundSource() { return soundSource; }
    orvek::audio::MusicSource& getVoiceSource() { return voice.getSource(); }
    // The names last given to the three sources (empty: none for this report).
    const std::string& getMusicName() const { return musicName; }
    const std::string& getSoundName() const { return soundName; }
    const std::string& getVoiceName() const { return voice.getName(); }

private:
    void createImageField();
    void createInfoField();
    void createButtonBar();

    // Composes the report of one event; false when the event has no report
    // (an unknown content, player or reward, a missing winner or text).
    bool compose(tarsune::world::Event& event);
    bool composeDiscovery(const tarsune::world::Event& event);
    void composeDiscovery(const std::string& category, const tarsune::world::TieredEntity& entity);
    bool composeReward(tarsune::world::Event& event, const std::string& key);
    bool composeNativesWarning(const tarsune::world::Event& event, const std::string& key);
    bool composeWelcome(const std::string& key);
    void resetContent();
    void setPicture(const std::string& name);
    void setText(const std::string& text);
    // Our language text with a player's name in its one slot, which stays
    // plain text whatever it holds.
    void setTextWithName(const std::string& pattern, const std::string& name);
    // The language text of a key; throws for a missing key.
    const std::string& text(const std::string& key) const;
    std::string leaderOf(const tarsune::world::Player& player) const;
    std::string factionOf(const tarsune::world::Player& player) const;
    // Whether the map lets a report open now.
    bool canShow() const;
    void close();

    void playSound(const std::string& name);
    // Speaks the recording of a language key.
    void playVoice(const std::string& key);
    void playMusic(const std::string& name);
    void stopMusic();

    tarsune::world::World& getWorld() const;

    orvek::gui::Button* backgroundButton = nullptr;
    orvek::gui::LayoutContainer* buttonBar = nullptr;
    // The IDs of the waiting events, oldest first; resolved when shown.
    std::deque<unsigned int> queue;
    WorldHUD& hud;
    orvek::gui::Image* image = nullptr;
    orvek::gui::Field* imageField = nullptr;
    orvek::gui::TextField* infoField = nullptr;
    orvek::audio::MusicSource musicSource;
    orvek::gui::Button* closeButton = nullptr;
    bool showPending = false;
    orvek::audio::SoundSource soundSource;
    int currentType = -1;
    VoiceLine voice;
    orvek::gui::Button* workshopButton = nullptr;
    std::string picture;
    std::string markup;
    std::string musicName;
    std::string soundName;
};

} // namespace tarsune::client::gui::world
