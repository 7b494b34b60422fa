/*
 * Queues the world's events that concern the local player and shows them one at a time as a
 * picture, a text and sound. A world message reaches onMessage, add filters the event and queues
 * its ID, and refresh takes IDs off the front until compose succeeds for one of them. Closing a
 * report moves on to the next in the queue or hides the panel. An opening that must wait sets
 * showPending, which update retries. currentType is -1 after a refresh that found nothing to show,
 * and both setVisible and close test it.
 */
#include "game/Client/GUI/World/ReportPanel.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Audio/Music.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/Sound.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/Box.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextField.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextFormat.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/DialoguePanel.h"
#include "game/Client/GUI/World/GameOverPanel.h"
#include "game/Client/GUI/World/SafeMarkup.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Advancement.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Reward.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/RewardType.h"
#include "game/World/Rounding.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

using orvek::input::Key;

namespace {

using orvek::core::Vector;
using tarsune::world::Event;

constexpr double FADE_SECONDS = 1.0;
constexpr float MUSIC_VOLUME = 0.5f;

const std::string HEADING = "<style name='Heading'/>";
const std::string HEADING_END = "<br/><br/><style name='Default'/>";
const std::string DEFAULT_BREAK = "<style name='Default'/><br/><br/>";
const std::string SMALL_BREAK = "<br/><br/><style name='Small'/>";
const std::string BREAK = "<br/><br/>";
const std::string DISCOVERY_SOUND = "Interface/Discovery";

// The reward keys by reward type code.
const std::vector<std::string> REWARD_KEYS = {"CreditsReward",  "FoodReward",     "MineralsReward",
                                              "PolluteReward",  "ResearchReward", "TechnologyReward",
                                              "UnitReward",     "UnitDamageReward", "UnitRankReward"};
// The index of "TechnologyReward" in REWARD_KEYS, counting from 0; the two must change together.
constexpr unsigned int TECHNOLOGY_REWARD = 5;

// A reward's amount as a player reads it: what the unit's owner is given,
// which for credits, food, minerals, research and ranks is the whole number
// the world adds; the share of health a unit loses in percent; the chance of
// pollution with one decimal at most.
std::string shownAmount(unsigned int type, double value) {
    using tarsune::world::RewardType;
    // Whole-number types are rounded before formatting, so the text matches what the world adds:
    // 2.5 credits read as 3, not with a decimal. Unit damage is stored as a share, so 0.25 is
    // shown as 25.
    switch (type) {
    case RewardType::CREDITS:
    case RewardType::FOOD:
    case RewardType::MINERALS:
    case RewardType::RESEARCH:
    case RewardType::UNIT_RANK:
        return orvek::core::Formatter::formatDecimal(tarsune::world::Rounding::halfAwayFromZero(value), 0, true);
    case RewardType::UNIT_DAMAGE:
        return orvek::core::Formatter::formatDecimal(value * 100.0, 1, true);
    default:
        return orvek::core::Formatter::formatDecimal(value, 1, true);
    }
}

bool isVictory(unsigned int type) {
    return type == Event::FlavorEconomyVictory || type == Event::FlavorMilitaryVictory ||
           type == Event::FlavorResearchVictory;
}

bool isDefeat(unsigned int type) {
    return type == Event::FlavorEconomyDefeat || type == Event::FlavorMilitaryDefeat ||
           type == Event::FlavorResearchDefeat;
}

// These kinds carry the ID of the player they are about as the first byte of their data, which
// compose reads. A kind added here must be written that way too.
bool isNewsAboutPlayer(unsigned int type) {
    return type == Event::NewsBlackHoleGeneratorBuilt || type == Event::NewsEconomyVictoryNear ||
           type == Event::NewsFactionEliminated || type == Event::NewsMilitaryVictoryNear ||
           type == Event::NewsNuclearLaunchCenterBuilt || type == Event::NewsResearchVictoryNear;
}

bool isReward(unsigned int type) {
    // A range test: it holds only while the reward events stay next to each other in Event's
    // numbering.
    return type >= Event::RewardHiveDestroyed && type <= Event::RewardSunkenRuinExplored;
}

// The reports after which the game-over statistics open.
bool endsGame(int type) {
    // The sign is tested first because currentType is -1 when no report is shown, and the cast
    // would turn that into a very large unsigned value.
    return type >= 0 && (isVictory(static_cast<unsigned int>(type)) || isDefeat(static_cast<unsigned int>(type)) ||
                         type == Event::FlavorEliminationDefeat);
}

// Arguments are fed in list order, so each caller's list fixes what a placeholder means: in a
// victory text the first is the year, the second the leader and the third the faction.
std::string format(const std::string& pattern, const std::vector<std::string>& arguments) {
    orvek::core::Formatter formatter(pattern);
    for (const std::string& argument : arguments) {
        formatter % argument;
    }
    return formatter.str();
}

} // namespace

ReportPanel::ReportPanel(WorldHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(WIDTH, HEIGHT),
                        hud.getScreen().getWorld().getLanguageManager().get("GUI/Report"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud),
      musicSource(*hud.getAudio()->getMixer(), nullptr),
      soundSource(*hud.getAudio()->getMixer(), nullptr),
      voice(*hud.getAudio()->getMixer()) {
    musicSource.setVolume(MUSIC_VOLUME);
    musicSource.setVolumeGroup("Music");
    soundSource.setVolumeGroup("Interface");
    setProgressive(true);
    // The order matters: the info field takes its size from the image field, so the image field
    // must exist first. The flow layout also places the children in the order they are added.
    createImageField();
    createInfoField();
    createButtonBar();
    addReceiver(this);
    getWorld().addReceiver(this);
}

// The messenger base unlinks the panel from the world and its buttons.
ReportPanel::~ReportPanel() = default;

tarsune::world::World& ReportPanel::getWorld() const {
    return hud.getScreen().getWorld();
}

void ReportPanel::createImageField() {
    const Vector content = getContent().getDimension();
    // The button bar is one button plus 4 high, so taking off one button plus 8 leaves 4 units
    // between the fields and the bar.
    const float height = content.getY() - orvek::gui::Button::getDefaultDimension().getY() - 8.0f;
    auto ownedImageField = getFactory().createField(Vector(0.0f, 0.0f), Vector(IMAGE_FIELD_WIDTH, height), nullptr);
    // The plain pointer is taken before ownership moves to the panel in addChild. The same pattern
    // is used for the info field and the button bar, so these members never own anything and must
    // not be deleted.
    imageField = ownedImageField.get();
    imageField->setContentMargin(Vector(2.0f, 2.0f));
    image = imageField->addChild(getFactory().createImage(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), ""));
    addChild(std::move(ownedImageField));
}

void ReportPanel::createInfoField() {
    const Vector content = getContent().getDimension();
    const Vector field = imageField->getDimension();
    auto ownedInfoField = getFactory().createTextField();
    infoField = ownedInfoField.get();
    // Takes the width the image field leaves, less 4 units for the space between them.
    infoField->setDimension(Vector(content.getX() - field.getX() - 4.0f, field.getY()));
    infoField->setContentMargin(Vector(8.0f, 8.0f));
    infoField->setAlignment(orvek::core::Alignment::CENTER);
    addChild(std::move(ownedInfoField));
}

void ReportPanel::createButtonBar() {
    const Vector content = getContent().getDimension();
    auto ownedButtonBar = getFactory().createLayoutContainer(
        getFactory().createFlowLayout(orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT));
    buttonBar = ownedButtonBar.get();
    buttonBar->setDimension(Vector(content.getX(), orvek::gui::Button::getDefaultDimension().getY() + 4.0f));
    const orvek::core::LanguageManager& language = getWorld().getLanguageManager();
    // Each pair holds the address of a member pointer, so the loop creates a button and stores it
    // in its member in one step. The panel registers as receiver of each one, and onMessage later
    // tells them apart by these pointers.
    const std::pair<orvek::gui::Button**, const char*> buttons[] = {
        {&backgroundButton, "GUI/Background"}, {&workshopButton, "GUI/Workshop"}, {&closeButton, "GUI/Close"}};
    for (const auto& [button, key] : buttons) {
        *button = buttonBar->addChild(getFactory().createButton(orvek::video::Text(language.get(key))));
        (*button)->addReceiver(this);
    }
    // The keys belong to the close button and not to the panel, so a key press goes through close
    // and moves on to the next report just as a click does.
    closeButton->addKey(Key::ESCAPE, std::vector<int>{});
    closeButton->addKey(Key::SPACE, std::vector<int>{});
    // Both optional buttons start hidden. The composing methods show them for the reports that
    // need them, and resetContent hides them again before the next one.
    backgroundButton->setVisible(false, false);
    workshopButton->setVisible(false, false);
    addChild(std::move(ownedButtonBar));
    buttonBar->reposition();
}

// Decides on arrival whether an event becomes a report: there must be a controlled player, the
// event must be addressed to that player or to everyone, and it must belong to the current turn. A
// queued report is not tested again, so it can still be shown after the turn has moved on.
bool ReportPanel::accepts(const Event& event) const {
    const tarsune::world::World& world = getWorld();
    if (!world.hasController()) {
        return false;
    }
    const int receiver = event.getReceiver();
    if (receiver != Event::EVERY_PLAYER && receiver != static_cast<int>(world.getController().getID())) {
        return false;
    }
    if (event.getTurn() != world.getParameters().getTurn()) {
        return false;
    }
    const unsigned int type = event.getType();
    // WarEntered itself is left out, while the last reward is included. compose handles the same
    // two ranges; a type let in here without a branch there would be queued, then skipped with a
    // warning.
    return (type >= Event::DiscoveredAdvancement && type <= Event::DiscoveredWeaponType) ||
           (type > Event::WarEntered && type <= Event::RewardSunkenRuinExplored);
}

void ReportPanel::add(const Event& event) {
    if (!accepts(event)) {
        return;
    }
    // Only the ID is kept, since the event may be gone by the time its turn in the queue comes;
    // refresh looks it up again. If a report is already open it stays, and the new one waits
    // behind it.
    queue.push_back(event.getID());
    setVisible(true, true);
}

void ReportPanel::clear() {
    queue.clear();
}

// Reports wait while the world screen is hidden, a dialogue is open or the scene is stalling. A
// dialogue panel or scene that does not exist holds nothing back.
bool ReportPanel::canShow() const {
    WorldScreen& screen = hud.getScreen();
    if (!screen.isVisible()) {
        return false;
    }
    const DialoguePanel* dialogue = hud.getDialoguePanel();
    if (dialogue != nullptr && dialogue->isVisible()) {
        return false;
    }
    const tarsune::client::scene::WorldScene* scene = screen.getScene();
    return scene == nullptr || !scene->isStalling();
}

void ReportPanel::setVisible(bool visible, bool notify) {
    if (visible) {
        if (!canShow()) {
            // The request is remembered, not lost: update opens the panel once canShow turns true.
            showPending = true;
            return;
        }
        showPending = false;
        // Content is composed only when the panel goes from closed to open. Calling refresh on an
        // open panel would replace the report the player is still reading.
        if (!isVisible()) {
            if (queue.empty()) {
                return;
            }
            // Composing comes before opening, because only refresh can tell whether one of the
            // waiting events has something to show. Its music, voice or sound therefore starts
            // just before the panel appears.
            refresh();
            if (currentType < 0) {
                // Nothing that could be composed waited: stay closed.
                return;
            }
            // A report opens in front of the windows and map panels.
            orvek::gui::Panel::setVisible(true, notify);
            bringToFront();
            return;
        }
        orvek::gui::Panel::setVisible(true, notify);
        return;
    }
    // Hiding also cancels a postponed opening, or update would bring the panel back. The queue is
    // left alone, so callers that want the waiting reports dropped call clear first.
    showPending = false;
    stopMusic();
    orvek::gui::Panel::setVisible(false, notify);
}

void ReportPanel::update(unsigned int elapsed) {
    orvek::gui::Panel::update(elapsed);
    // Buttons react only once the panel is fully blended in, so a click or key press meant for
    // something else does not dismiss a report that is just appearing.
    setInteractive(getBlendFactor() == 1.0);
    // A world emptied without telling its receivers leaves IDs that a later
    // world may reuse: an empty event table means nothing can wait.
    const std::vector<Event*>& events = getWorld().getEventManager().getItems();
    // Empty slots in the table are null, so a table of nothing but nulls counts as empty, as does
    // one with no slots.
    if (!queue.empty() && std::none_of(events.begin(), events.end(), [](const Event* e) { return e != nullptr; })) {
        queue.clear();
    }
    // Carries out an opening that setVisible put off, for instance when an event arrived during a
    // dialogue that has since closed.
    if (showPending && canShow()) {
        showPending = false;
        setVisible(true, true);
        bringToFront();
    }
    WorldScreen& screen = hud.getScreen();
    orvek::audio::MusicSource& worldMusic = screen.getMusicSource();
    // stopMusic resumes the world's music only if the report's track is still playing. A track
    // that ran out while the report was open would leave the world's music paused after closing,
    // and this brings it back.
    if (screen.isVisible() && !isVisible() && worldMusic.isPaused() && !musicSource.isPlaying()) {
        worldMusic.fadeIn(FADE_SECONDS);
    }
}

void ReportPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == closeButton) {
        if (message.getType() == orvek::gui::MessageType::ACTIVATED) {
            close();
        }
    } else if (sender == backgroundButton) {
        // The entry is looked up by the controller's faction name, so a controller is required;
        // without one, or without a compendium panel, the click does nothing.
        if (message.getType() == orvek::gui::MessageType::ACTIVATED && hud.getCompendiumPanel() != nullptr &&
            getWorld().hasController()) {
            hud.getCompendiumPanel()->selectEntry("Factions", getWorld().getController().getFactionName());
        }
    } else if (sender == workshopButton) {
        if (message.getType() == orvek::gui::MessageType::ACTIVATED && hud.getWorkshopPanel() != nullptr) {
            orvek::gui::Panel* workshop = hud.getWorkshopPanel();
            workshop->setVisible(true, true);
            workshop->bringToFront();
        }
    } else if (sender == &getWorld()) {
        if (message.getType() == tarsune::world::WorldMessage::EVENT_CREATED && message.getData() != nullptr) {
            // The message data is taken to be the new Event itself. It is used only during this
            // call, as add keeps nothing but the ID.
            add(*static_cast<const Event*>(message.getData()));
        } else if (message.getType() == tarsune::world::WorldMessage::WORLD_DESTROYED) {
            // The queue is emptied before hiding, since its IDs mean nothing once the world is
            // gone.
            clear();
            setVisible(false, true);
        }
    }
}

void ReportPanel::close() {
    const orvek::input::Keyboard* keyboard = getInput().getKeyboard();
    // Holding Control while closing discards all waiting reports at once: with three more in the
    // queue, none of them is shown.
    if (keyboard != nullptr && (keyboard->isKeyActive(Key::LEFT_CONTROL) || keyboard->isKeyActive(Key::RIGHT_CONTROL))) {
        clear();
        setVisible(false, true);
        return;
    }
    // This must come before refresh, which overwrites currentType with the type of the next
    // report. The statistics are brought to the front, even if further reports follow in this
    // panel.
    if (endsGame(currentType) && hud.getGameOverPanel() != nullptr) {
        orvek::gui::Panel* gameOver = hud.getGameOverPanel();
        gameOver->setVisible(true, true);
        gameOver->bringToFront();
    }
    if (queue.empty()) {
        setVisible(false, true);
        return;
    }
    // The finished report's music and voice stop before the next is composed, since that one may
    // start its own. The world's music begins to fade in here, and playMusic pauses it again if
    // the next report has a track.
    stopMusic();
    refresh();
    if (currentType < 0) {
        // Only reports without a composition were left.
        setVisible(false, true);
    }
}

void ReportPanel::refresh() {
    tarsune::world::EventManager& events = getWorld().getEventManager();
    // With an empty queue the content and currentType stay as they are, so the report on screen is
    // not wiped.
    if (queue.empty()) {
        return;
    }
    // Goes on until one report is composed or the queue is empty. With 7, 8 and 9 waiting, where 7
    // no longer exists and 8 has nothing to show, both are dropped with a warning, 9 is shown and
    // the queue ends up empty.
    while (!queue.empty()) {
        const unsigned int id = queue.front();
        Event* event = events.contains(id);
        if (event == nullptr) {
            ORVEK_WARNING("The report of event " + orvek::core::toString(id) + " is gone; it is skipped.");
            queue.pop_front();
            continue;
        }
        // Done for every attempt and not once per call, because a composition that fails halfway
        // may already have set a picture, text or button.
        resetContent();
        currentType = static_cast<int>(event->getType());
        // The read position stays with the event's packet, so it is rewound before compose reads a
        // player ID or a reward from it. Otherwise an event that had been read before would yield
        // its data from the wrong place.
        event->getData().resetDecodePosition();
        ORVEK_DEBUG("Report: " + event->getName());
        bool composed = false;
        // leaderOf and factionOf throw for a player without a faction. Catching it here costs only
        // that one report, and the rest of the queue still gets its turn.
        try {
            composed = compose(*event);
        } catch (const std::exception& error) {
            ORVEK_WARNING("The report " + event->getName() + " cannot be composed: " + error.what());
        }
        // Removed whether or not it was composed; a failed report left at the front would be tried
        // again forever.
        queue.pop_front();
        if (composed) {
            buttonBar->reposition();
            return;
        }
        ORVEK_WARNING("The report " + event->getName() + " has nothing to show; it is skipped.");
    }
    // Nothing that was left could be shown.
    resetContent();
    // Tells setVisible to stay closed and close to hide the panel.
    currentType = -1;
    buttonBar->reposition();
}

// Clears what the last report showed and the names it recorded. Report music is not stopped here,
// only its name is forgotten; stopMusic does that.
void ReportPanel::resetContent() {
    setPicture("");
    infoField->clear();
    markup.clear();
    musicName.clear();
    soundName.clear();
    voice.clear();
    backgroundButton->setVisible(false, true);
    workshopButton->setVisible(false, true);
}

void ReportPanel::setPicture(const std::string& name) {
    // The requested name is recorded even if the texture is missing, in which case the image is
    // left blank and the report still appears with its text.
    picture = name;
    if (!name.empty() && getVideo().getTextureManager()->contains(name) == nullptr) {
        ORVEK_WARNING("The report picture \"" + name + "\" is missing.");
        image->setTexture("");
        return;
    }
    image->setTexture(name);
}

void ReportPanel::setText(const std::string& value) {
    // markup keeps the text as composed, while the field gets what SafeMarkup makes of it, so the
    // two can differ.
    markup = value;
    infoField->set(orvek::video::Text(SafeMarkup::of(getVideo(), value)), true);
}

// For a pattern with a name from the game's data: TextFormat takes the name as an argument, as
// PlayerCaption does for a player's own name. markup records the same pattern with the name simply
// filled in.
void ReportPanel::setTextWithName(const std::string& pattern, const std::string& name) {
    markup = format(pattern, {name});
    infoField->set((orvek::video::TextFormat(pattern) % name).text(), true);
}

const std::string& ReportPanel::text(const std::string& key) const {
    return getWorld().getLanguageManager().get(key);
}

std::string ReportPanel::leaderOf(const tarsune::world::Player& player) const {
    // The exception ends the composition; refresh catches it and skips the report.
    if (player.getFaction() == nullptr) {
        ORVEK_THROW("player " + player.getName() + " has no faction");
    }
    return player.getFaction()->getLeaderTitleAndSurname();
}

std::string ReportPanel::factionOf(const tarsune::world::Player& player) const {
    if (player.getFaction() == nullptr) {
        ORVEK_THROW("player " + player.getName() + " has no faction");
    }
    return player.getFaction()->getDisplayName();
}

// Returns true once the report is ready to show and false to have refresh skip it. The order of
// the tests matters: special kinds come first and the wide range at the end catches the rest, so a
// new special kind must be placed above that range.
bool ReportPanel::compose(Event& event) {
    tarsune::world::World& world = getWorld();
    if (!world.hasController()) {
        return false;
    }
    const tarsune::world::Player& controller = world.getController();
    const unsigned int type = event.getType();
    // One key names the report's text and, for many kinds, its picture and voice line too.
    const std::string key = "Reports/" + event.getName();
    const std::string year = orvek::core::toString(world.getParameters().getYear());
    if (type >= Event::DiscoveredAdvancement && type <= Event::DiscoveredWeaponType) {
        return composeDiscovery(event);
    }
    if (isVictory(type)) {
        setPicture(key);
        setText(format(text(key), {year, leaderOf(controller), factionOf(controller)}));
        playMusic("Victory");
        playVoice(key);
        return true;
    }
    if (isDefeat(type)) {
        // The defeat texts also name the winner's leader and faction as fourth and fifth
        // arguments, so without a winner there is nothing to fill them with.
        const tarsune::world::Player* winner = world.getPlayerManager().getWinner();
        if (winner == nullptr) {
            ORVEK_WARNING("A defeat without a winner has no report.");
            return false;
        }
        setPicture("Reports/FlavorDefeat");
        setText(format(text(key),
                       {year, leaderOf(controller), factionOf(controller), leaderOf(*winner), factionOf(*winner)}));
        playMusic("Defeat");
        playVoice(key);
        return true;
    }
    if (type == Event::FlavorEliminationDefeat) {
        // Elimination shares the picture and music of the other defeats but needs no winner, so it
        // has its own branch and takes only three arguments.
        setPicture("Reports/FlavorDefeat");
        setText(format(text(key), {year, leaderOf(controller), factionOf(controller)}));
        playMusic("Defeat");
        playVoice(key);
        return true;
    }
    if (type == Event::FlavorEra1Entered || type == Event::FlavorEra2Entered) {
        setPicture(key);
        setText(format(text(key), {}));
        playVoice(key);
        return true;
    }
    if (type == Event::FlavorWelcome) {
        return composeWelcome(key);
    }
    if (type == Event::FlavorCityRazedByAliens && !event.getStrings().empty()) {
        // Each razing names its city; an older record without the name has
        // the kind's own text.
        setPicture(key);
        // Uses a separate text, the key with "Named" added, which has a place for the city. The
        // picture and voice are those of the plain kind.
        setTextWithName(text(key + "Named"), event.getStrings().front());
        playVoice(key);
        return true;
    }
    if (isNewsAboutPlayer(type)) {
        orvek::core::Packet& data = event.getData();
        unsigned char id = 0;
        data >> id;
        // The packet's state is checked after the read: if it held no byte, id is still 0 and must
        // not be looked up, as that could name the wrong player.
        const tarsune::world::Player* subject = data.isGood() ? world.getPlayerManager().contains(id) : nullptr;
        if (subject == nullptr) {
            ORVEK_WARNING("A news report names no player.");
            return false;
        }
        setPicture("Reports/NewsReporter");
        setText(format(text(key), {year, leaderOf(controller), factionOf(controller), leaderOf(*subject),
                                   factionOf(*subject)}));
        return true;
    }
    if (type == Event::NewsGlobalPollutionThresholdReached) {
        setPicture("Reports/NewsReporter");
        setText(text(key));
        return true;
    }
    if (isReward(type)) {
        return composeReward(event, key);
    }
    if (type == Event::FlavorAlienAggressionImminent) {
        return composeNativesWarning(event, key);
    }
    // The remaining kinds need no arguments: picture, text and voice all come from the key.
    if (type > Event::WarEntered && type <= Event::RewardSunkenRuinExplored) {
        setPicture(key);
        setText(text(key));
        playVoice(key);
        return true;
    }
    return false;
}

// Each raiding kind warns with its own picture and text, the event's texture
// and caption; a warning without them, or whose text the language table
// lacks, reads as the generic one.
bool ReportPanel::composeNativesWarning(const Event& event, const std::string& key) {
    const std::vector<std::string>& strings = event.getStrings();
    // The first string is the texture and the second the caption's key. An event with a single
    // string therefore gets its own picture with the generic text.
    const std::string texture = strings.empty() ? std::string() : strings[0];
    const std::string caption = strings.size() < 2 ? std::string() : strings[1];
    setPicture(texture.empty() ? key : texture);
    if (!caption.empty() && getWorld().getLanguageManager().contains(caption) == nullptr) {
        ORVEK_WARNING("The natives' warning \"" + caption + "\" has no text.");
    }
    // An unknown caption falls back to the generic text only; the picture chosen above stays. The
    // voice line is the generic one in either case.
    setText(!caption.empty() && getWorld().getLanguageManager().contains(caption) != nullptr ? text(caption)
                                                                                           : text(key));
    playVoice(key);
    return true;
}

namespace {

// The entity of a discovery event's first text in the registry, or null.
template <typename Manager>
auto* lookUp(const Manager& manager, const Event& event) {
    // contains gives a pointer, so an event without strings and a name the registry does not know
    // both end as null, and callers need one test.
    return event.getStrings().empty() ? nullptr : manager.contains(event.getStrings().front());
}

} // namespace

// Types that can be used in the workshop set the flag and leave the switch, so the workshop button
// is shown at the end. Advancements, buildings, operations and transports return early without it.
// A failed lookup also leaves the switch, but with the flag unset, which leads to the warning.
bool ReportPanel::composeDiscovery(const Event& event) {
    const tarsune::world::World& world = getWorld();
    bool workshop = false;
    switch (event.getType()) {
    case Event::DiscoveredAdvancement:
        if (const auto* entity = lookUp(world.getAdvancementManager(), event)) {
            composeDiscovery("Advancement", *entity);
            return true;
        }
        break;
    case Event::DiscoveredArmorType:
        if (const auto* entity = lookUp(world.getArmorTypeManager(), event)) {
            composeDiscovery("Armor", *entity);
            workshop = true;
        }
        break;
    case Event::DiscoveredBuildingType:
        if (const auto* entity = lookUp(world.getBuildingTypeManager(), event)) {
            composeDiscovery("Building", *entity);
            return true;
        }
        break;
    case Event::DiscoveredDeviceType:
        if (const auto* entity = lookUp(world.getDeviceTypeManager(), event)) {
            composeDiscovery("Device", *entity);
            workshop = true;
        }
        break;
    case Event::DiscoveredOperationType:
        if (const auto* entity = lookUp(world.getOperationTypeManager(), event)) {
            composeDiscovery("Operation", *entity);
            return true;
        }
        break;
    case Event::DiscoveredUnitType:
        if (const auto* entity = lookUp(world.getUnitTypeManager(), event)) {
            composeDiscovery("Unit", *entity);
            // Transports get their report but no way to the workshop; the other unit categories
            // get both.
            if (entity->getCategory() != tarsune::world::UnitType::TRANSPORT) {
                workshop = true;
            } else {
                return true;
            }
        }
        break;
    case Event::DiscoveredWeaponType:
        if (const auto* entity = lookUp(world.getWeaponTypeManager(), event)) {
            composeDiscovery("Weapon", *entity);
            workshop = true;
        }
        break;
    default:
        break;
    }
    if (!workshop) {
        ORVEK_WARNING("A discovery report names no known content.");
        return false;
    }
    workshopButton->setVisible(true, true);
    return true;
}

void ReportPanel::composeDiscovery(const std::string& category, const tarsune::world::TieredEntity& entity) {
    const tarsune::world::World& world = getWorld();
    // The picture of what was discovered where the data set has one (a unit
    // type's is its model), else the picture of its kind, which is also
    // every content type's default.
    const std::string& own = entity.getImage();
    const bool drawn = !own.empty() && getVideo().getTextureManager()->contains(own) != nullptr;
    setPicture(drawn ? own : "Reports/ResearchComplete/" + category);
    // The description is written for the controlled player and the current parameters.
    // getController needs a controller to exist, which compose has checked before coming here.
    const std::string info = entity.getInfo(&world.getParameters(), &world.getController());
    const std::string heading = format(text("GUI/NewTypeDiscovered"), {text("GUI/" + category)});
    setText(HEADING + heading + DEFAULT_BREAK + info);
    playSound(DISCOVERY_SOUND);
}

bool ReportPanel::composeWelcome(const std::string& key) {
    const tarsune::world::Player& controller = getWorld().getController();
    const tarsune::world::Faction* faction = controller.getFaction();
    if (faction == nullptr) {
        ORVEK_WARNING("A welcome for a player without a faction has no report.");
        return false;
    }
    const std::string name = controller.getFactionName();
    const std::string welcome = format(text(key), {faction->getLeaderTitleAndSurname()});
    // Text keys are built from the faction's name: one called Abc needs "Factions/AbcWelcome" and
    // "Factions/AbcProperties" in the language table. A new faction must bring both.
    const std::string story =
        format(text("Factions/" + name + "Welcome"), {faction->getLeaderName(), faction->getDisplayName()});
    const std::string properties = text("Factions/" + name + "Properties");
    setPicture(faction->getImage());
    setText(HEADING + welcome + HEADING_END + story + SMALL_BREAK + properties);
    backgroundButton->setVisible(true, true);
    // The faction's name is added to the key, so each faction can have its own spoken welcome.
    playVoice(key + name);
    return true;
}

bool ReportPanel::composeReward(Event& event, const std::string& key) {
    tarsune::world::Reward reward;
    // The reward is read first, so that its type is known for the bounds check. REWARD_KEYS has
    // nine entries, so types 0 to 8 pass and a higher one is refused before it is used as an
    // index.
    if (!reward.deserialize(event.getData()) || reward.getType() >= REWARD_KEYS.size()) {
        ORVEK_WARNING("A reward report holds no known reward.");
        return false;
    }
    const std::string& rewardKey = REWARD_KEYS[reward.getType()];
    std::string argument;
    // A technology is shown by its translated name, and without one the report is skipped. For
    // other rewards the argument stays empty but is still fed to the formatter below, so the
    // amount is the second argument for every type.
    if (reward.getType() == TECHNOLOGY_REWARD) {
        const std::string* technology = getWorld().getLanguageManager().contains("Technologies/" + reward.getName());
        if (technology == nullptr) {
            ORVEK_WARNING("The rewarded technology \"" + reward.getName() + "\" has no text.");
            return false;
        }
        argument = *technology;
    }
    orvek::core::Formatter amount(text("Reports/" + rewardKey));
    amount % argument % shownAmount(reward.getType(), reward.getValue());
    setPicture(key);
    // Three texts make up the report: what happened, what this event gives for this kind of
    // reward, and the amount line shared by all events with that reward.
    setText(HEADING + text(key) + HEADING_END + text(key + rewardKey) + BREAK + amount.str());
    playSound(DISCOVERY_SOUND);
    return true;
}

void ReportPanel::playSound(const std::string& name) {
    // Recorded before the checks, so it holds the sound that was asked for even if there is no
    // audio or no such sound. A missing sound is skipped silently, whereas missing music is
    // logged.
    soundName = name;
    orvek::audio::Audio* audio = getAudio();
    orvek::audio::Sound* sound = audio != nullptr ? audio->getSoundManager()->contains(name) : nullptr;
    if (sound == nullptr) {
        return;
    }
    soundSource.setSound(sound);
    soundSource.play();
}

void ReportPanel::playVoice(const std::string& key) {
    voice.play(getAudio(), VoiceLine::nameOf(getCore(), key));
}

void ReportPanel::playMusic(const std::string& name) {
    musicName = name;
    orvek::audio::Audio* audio = getAudio();
    if (audio == nullptr) {
        return;
    }
    orvek::audio::Music* music = audio->getMusicManager()->contains(name);
    if (music == nullptr) {
        ORVEK_WARNING("The report music \"" + name + "\" is missing.");
        return;
    }
    // The world's music is paused only once the track has been found, so a missing one leaves the
    // world's music playing.
    hud.getScreen().getMusicSource().pause();
    musicSource.setMusic(music);
    musicSource.fadeIn(FADE_SECONDS);
}

void ReportPanel::stopMusic() {
    // The voice stops in any case, since many reports speak without music.
    voice.stop();
    // The world's music is faded in only if the report's track was interrupted here. If no report
    // music was playing, it may never have been paused, and update deals with a track that ended
    // by itself.
    if (musicSource.isPlaying()) {
        musicSource.stop();
        hud.getScreen().getMusicSource().fadeIn(FADE_SECONDS);
    }
}

} // namespace tarsune::client::gui::world
