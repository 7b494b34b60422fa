/*
 * Holds the conversation between the controlled player and one other player: it turns a diplomacy
 * action into a spoken line, a leader clip and a list of answers, and sends the chosen answer to
 * the server. Actions come in through onMessage() or startDialogue(); refreshForAction() shows
 * them, or queue() stores them while another partner is on screen, and hiding the panel brings up
 * the next stored one. The partner is kept as an ID and looked up at each use, with -1 for none.
 * Showing can be put off by setVisible(), in which case update() tries again on later passes.
 * update() also moves the leader's clips along their queue.
 */
#include "game/Client/GUI/World/DialoguePanel.h"

#include <cmath>
#include <exception>

#include "engine/Audio/Audio.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Cinematic.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextField.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/PlayerCaption.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Diplomacy.h"
#include "game/World/Commands/PerformDiplomacyAction.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/DiplomacyAnswers.h"
#include "game/World/Event.h"
#include "game/World/EventType.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;
using orvek::gui::Layout;
using tarsune::world::Diplomacy;
using tarsune::world::DiplomacyAction;
using tarsune::world::DiplomacyAnswers;
using tarsune::world::Player;

const Vector ORIGIN(0.0f, 0.0f);
constexpr float NAME_HEIGHT = 18.0f;
constexpr float MESSAGE_HEIGHT = 120.0f;
constexpr unsigned int OPTION_SPACING = 4;
// The contact-established event.
constexpr unsigned int CONTACT_ESTABLISHED = 10;
// A treaty offer gives the credits-for-deal answer only above this.
constexpr double DEAL_CREDITS_MIN = 10.0;

// The acceptances a credits-for-deal negotiation can be about.
bool isDealAcceptance(unsigned int code) {
    // An acceptance that is not listed here gets just the plain yes and no in setOptions(),
    // without the answer that asks for credits in return.
    switch (code) {
    case DiplomacyAction::NonAggressionPactAccepted:
    case DiplomacyAction::PeaceAccepted:
    case DiplomacyAction::ResearchPactAccepted:
    case DiplomacyAction::TradingPactAccepted:
    case DiplomacyAction::AcceptShareMap:
    case DiplomacyAction::AcceptOpenBorders:
        return true;
    default:
        return false;
    }
}

// The dialogue key of an action: its caption text, else its code's caption
// name; false when there is neither.
bool dialogueKey(unsigned int code, const std::string& caption, std::string& key) {
    // The caption goes first because it picks a variant of the same action: a greeting with the
    // caption "Greet2" reads that text and not the general one of its code. When neither exists
    // the key is left untouched.
    if (!caption.empty()) {
        key = caption;
        return true;
    }
    const std::string* name = DiplomacyAction::getCaptionName(code);
    if (name == nullptr) {
        return false;
    }
    key = *name;
    return true;
}

// The generic offers, in the order they are listed; Goodbye follows them.
constexpr unsigned int GENERIC_OPTIONS[] = {
    DiplomacyAction::OfferPeace,
    DiplomacyAction::OfferNonAggressionPact,
    DiplomacyAction::OfferOpenBorders,
    DiplomacyAction::OfferTradingPact,
    DiplomacyAction::OfferResearchPact,
    DiplomacyAction::OfferShareMap,
    DiplomacyAction::OfferAlliance,
    DiplomacyAction::OfferGift0,
    DiplomacyAction::DemandTribute0,
    DiplomacyAction::Praise,
    DiplomacyAction::Denounce,
    DiplomacyAction::DemandWithdrawal,
    DiplomacyAction::TerminateAlliance,
    DiplomacyAction::TerminateResearchPact,
    DiplomacyAction::TerminateTradingPact,
    DiplomacyAction::TerminateOpenBorders,
    DiplomacyAction::TerminateNonAggressionPact,
    DiplomacyAction::DeclareWar,
};

} // namespace

// The title is looked up through the hud parameter and not with text(), because text() relies on
// worldHUD, which is not yet set while the base class is being constructed. If the text is
// missing, its key serves as the title.
DialoguePanel::DialoguePanel(WorldHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), ORIGIN, Vector(WIDTH, HEIGHT),
                        hud.getScreen().getWorld().getLanguageManager().contains("GUI/Dialogue") != nullptr
                            ? hud.getScreen().getWorld().getLanguageManager().get("GUI/Dialogue")
                            : std::string("GUI/Dialogue"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, Layout::GAP_DEFAULT)),
      profileButton(nullptr),
      buttonBar(nullptr),
      closeButton(nullptr),
      contactContainer(nullptr),
      dialogueContainer(nullptr),
      worldHUD(hud),
      cinematicField(nullptr),
      portraitImage(nullptr),
      messageField(nullptr),
      partnerLabel(nullptr),
      controllerLabel(nullptr),
      optionsList(nullptr),
      partnerID(-1),
      showPending(false),
      voice(*hud.getAudio()->getMixer()) {
    // The contact column has to come first, since the dialogue column copies its height and
    // optionsHeight() reads it. The order is also the order in the flow layout, with the button
    // bar last. The panel starts to listen to itself, the world and the screen after its children
    // exist, so that the handlers do not meet null pointers.
    createContactContainer();
    createDialogueContainer();
    createButtonBar();
    addReceiver(this);
    getWorld().addReceiver(this);
    worldHUD.getScreen().addReceiver(this);
    setProgressive(true);
}

DialoguePanel::~DialoguePanel() {
    // The queue holds owning raw pointers, so the clips are deleted by hand. A clip shown in the
    // field is detached first, or the field would be left with a pointer to a deleted child; clips
    // still waiting have no parent.
    for (orvek::gui::Cinematic* cinematic : cinematicQueue) {
        if (cinematic->getParent() != nullptr) {
            cinematicField->removeChild(cinematic);
        }
        delete cinematic;
    }
    cinematicQueue.clear();
    actionQueue.clear();
}

tarsune::world::World& DialoguePanel::getWorld() const {
    return worldHUD.getScreen().getWorld();
}

// A missing text gives its key and a warning, so a gap in the language table shows up as a
// readable caption.
std::string DialoguePanel::text(const std::string& key) const {
    const std::string* found = getWorld().getLanguageManager().contains(key);
    if (found == nullptr) {
        ORVEK_WARNING("The dialogue has no text \"" + key + "\".");
        return key;
    }
    return *found;
}

void DialoguePanel::createContactContainer() {
    orvek::gui::GUIFactory& factory = getFactory();
    // The two columns leave room for the button bar, which is the default button height plus 4.
    // With a content 360 high and a button 24 high they are 328 high and the bar 28, which adds up
    // to 356.
    const float height = getContent().getDimension().getY() - orvek::gui::Button::getDefaultDimension().getY() - 8.0f;
    contactContainer = addChild(factory.createLayoutContainer(
        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, Layout::GAP_DEFAULT)));
    contactContainer->setDimension(Vector(CONTACT_WIDTH, height));
    cinematicField = contactContainer->addChild(factory.createField(ORIGIN, Vector(CONTACT_WIDTH, height), nullptr));
    // The margin is set before the picture is created, because the picture takes its size from the
    // field's content area.
    cinematicField->setContentMargin(Vector(2.0f, 2.0f));
    // The leader's still picture, shown while no clip can be played.
    auto ownedPortraitImage = factory.createImage(ORIGIN, cinematicField->getContent().getDimension(), "");
    portraitImage = ownedPortraitImage.get();
    portraitImage->setInteractive(false);
    // Hidden without a notification; refreshPortrait() decides later whether it is needed.
    portraitImage->setVisible(false, false);
    cinematicField->addChild(std::move(ownedPortraitImage));
}

void DialoguePanel::createDialogueContainer() {
    orvek::gui::GUIFactory& factory = getFactory();
    dialogueContainer = addChild(factory.createLayoutContainer(
        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, Layout::GAP_DEFAULT)));
    dialogueContainer->setDimension(Vector(getContent().getDimension().getX() - CONTACT_WIDTH - 4.0f,
                                           contactContainer->getDimension().getY()));
    const float width = dialogueContainer->getDimension().getX();
    // A name with its standing that is wider than the column wraps inside it.
    auto ownedPartnerLabel = factory.createLabel(orvek::video::Text(""));
    partnerLabel = ownedPartnerLabel.get();
    // Minimum and maximum width are the same, so the label keeps the column's width and a long
    // name can change just its height. fitColumn() then evens that out.
    partnerLabel->setMinDimension(Vector(width, NAME_HEIGHT));
    partnerLabel->setMaxDimension(Vector(width, 0.0f));
    partnerLabel->setAlignment(orvek::core::Alignment::BOTTOM_LEFT);
    dialogueContainer->addChild(std::move(ownedPartnerLabel));
    auto ownedMessageField = factory.createTextField();
    messageField = ownedMessageField.get();
    messageField->setDimension(Vector(width, MESSAGE_HEIGHT));
    dialogueContainer->addChild(std::move(ownedMessageField));
    auto ownedControllerLabel = factory.createLabel(orvek::video::Text(""));
    controllerLabel = ownedControllerLabel.get();
    controllerLabel->setMinDimension(Vector(width, NAME_HEIGHT));
    controllerLabel->setMaxDimension(Vector(width, 0.0f));
    controllerLabel->setAlignment(orvek::core::Alignment::BOTTOM_LEFT);
    dialogueContainer->addChild(std::move(ownedControllerLabel));
    auto ownedOptionsList = factory.createList();
    optionsList = ownedOptionsList.get();
    // optionsHeight() reads the heights of the message field and both labels, so the list has to
    // be sized after they exist.
    optionsList->setDimension(Vector(messageField->getDimension().getX(), optionsHeight()));
    optionsList->setHighlight(orvek::gui::List::HIGHLIGHT_HOVER | orvek::gui::List::HIGHLIGHT_SELECTION);
    optionsList->setItemSpacing(OPTION_SPACING);
    dialogueContainer->addChild(std::move(ownedOptionsList));
    optionsList->addReceiver(this);
}

// What is left of the column for the answers. With a column of 300 and names of one line each this
// is 300 - 12 - 120 - 18 - 18 = 132; if the partner's name takes 36, it falls to 114.
float DialoguePanel::optionsHeight() {
    return contactContainer->getDimension().getY() - 12.0f - messageField->getDimension().getY() -
           controllerLabel->getDimension().getY() - partnerLabel->getDimension().getY();
}

void DialoguePanel::fitColumn() {
    // The answers take what the names leave of the column; the list scrolls.
    const float height = optionsHeight();
    if (height != optionsList->getDimension().getY()) {
        optionsList->setDimension(Vector(optionsList->getDimension().getX(), height));
    }
    // Runs even when the list keeps its height: one label can grow by as much as the other
    // shrinks, which leaves the sum alone but moves the rows between them.
    dialogueContainer->reposition();
}

void DialoguePanel::createButtonBar() {
    orvek::gui::GUIFactory& factory = getFactory();
    buttonBar = addChild(factory.createLayoutContainer(
        factory.createFlowLayout(orvek::core::Alignment::BOTTOM_RIGHT, Layout::GAP_DEFAULT)));
    buttonBar->setDimension(Vector(getContent().getDimension().getX(),
                                   orvek::gui::Button::getDefaultDimension().getY() + 4.0f));
    auto ownedProfileButton = factory.createButton();
    profileButton = ownedProfileButton.get();
    profileButton->setCaption(orvek::video::Text(text("GUI/Profile")));
    buttonBar->addChild(std::move(ownedProfileButton));
    profileButton->addReceiver(this);
    auto ownedCloseButton = factory.createButton();
    closeButton = ownedCloseButton.get();
    closeButton->setCaption(orvek::video::Text(text("GUI/Close")));
    buttonBar->addChild(std::move(ownedCloseButton));
    closeButton->addReceiver(this);
    // Both keys are bound to the Close button and so take its path through onMessage(), including
    // the check for the Control keys.
    closeButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>());
    closeButton->addKey(orvek::input::Key::SPACE, std::vector<int>());
}

// Looking the player up by ID at each call means that a player who is gone gives null and not a
// dangling pointer. Callers have to test the result, as it is also null when no dialogue is open.
Player* DialoguePanel::getPartner() const {
    return partnerID < 0 ? nullptr : getWorld().getPlayerManager().contains(static_cast<unsigned int>(partnerID));
}

// Opens a dialogue from this side, without a message from the server: the line is an action made
// up here, with the other player as its actor and the controlled player as its receiver. A
// defeated player is not greeted.
void DialoguePanel::startDialogue(Player& player, bool firstMeeting) {
    tarsune::world::World& world = getWorld();
    if (player.isDefeated() || !world.hasController()) {
        return;
    }
    Player& controller = world.getController();
    DiplomacyAction action(world, firstMeeting ? DiplomacyAction::FirstMeeting : DiplomacyAction::Greet, &player,
                           &controller, std::string(), std::string());
    // The greeting depends on how the other player regards the controlled one: a standing grade of
    // 2 sets the caption "Greet2", which dialogueKey() prefers to the code's own name. A first
    // meeting has no such variants.
    if (!firstMeeting) {
        action.setCaption("Greet" + orvek::core::toString(player.getDiplomacy().getStandingGrade(controller)));
    }
    // A conversation with someone else is not interrupted; the greeting waits in the queue. With
    // the same partner, or while the panel is hidden, it is shown directly.
    if (isVisible() && &player != getPartner()) {
        queue(action);
    } else {
        refreshForAction(action);
    }
}

// Finds and forms a line in the words of the speaker's faction. On success result holds the text
// and textKey the language key it was found under, which refreshForAction() reuses to pick the
// voice recording. On false the caller must use neither.
bool DialoguePanel::dialogueText(const Player& speaker, const Player& addressee, const std::string& key,
                                 const std::string& argument, std::string& result, std::string& textKey) const {
    const tarsune::world::Faction* speaking = speaker.getFaction();
    const tarsune::world::Faction* addressed = addressee.getFaction();
    if (speaking == nullptr || addressed == nullptr) {
        return false;
    }
    // The argument is an amount of credits and is shown only as one.
    double amount = 0.0;
    // The parsed amount is not used further; parsing is the test that the argument is a number. An
    // empty argument is accepted, as many lines name no amount.
    if (!argument.empty() && !DiplomacyAction::parseAmount(argument, amount)) {
        ORVEK_WARNING("The dialogue text \"" + key + "\" names an amount that is not a number of credits.");
        return false;
    }
    const orvek::core::LanguageManager& language = getWorld().getLanguageManager();
    // The form of address depends on the listener, so the text for the listener's sex is tried
    // first and the general one second. For a speaker's faction "Terra", a listener's sex "F" and
    // the key "Greet2" these are "TerraF/Greet2" and then "Terra/Greet2".
    textKey = speaking->getName() + addressed->getSex() + "/" + key;
    const std::string* found = language.contains(textKey);
    if (found == nullptr) {
        textKey = speaking->getName() + "/" + key;
        found = language.contains(textKey);
    }
    if (found == nullptr) {
        return false;
    }
    // A text that cannot be formatted counts as missing, so a faulty entry costs one line of
    // dialogue and does not throw into the message handling.
    try {
        result = addressed->formatDialogue(*found, argument);
    } catch (const std::exception& error) {
        ORVEK_WARNING("The dialogue text \"" + key + "\" cannot be formed: " + error.what());
        return false;
    }
    // An optional explanation is added in gray behind the line. It depends on the key alone and is
    // the same for each faction.
    if (const std::string* hint = language.contains("Dialogue/" + key)) {
        result += " <style color='Gray'/>" + *hint;
    }
    return true;
}

// Replaces just the spoken line; partner, answers, clips and voice stay as they are. On false the
// old line remains.
bool DialoguePanel::setMessage(const DiplomacyAction& action) {
    std::string key;
    std::string message;
    std::string textKey;
    if (action.getActor() == nullptr || action.getReceiver() == nullptr ||
        !dialogueKey(action.getType(), action.getCaption(), key) ||
        !dialogueText(*action.getActor(), *action.getReceiver(), key, action.getAmount(), message, textKey)) {
        return false;
    }
    messageField->set(orvek::video::Text(message), true);
    return true;
}

// Everything that can fail is checked before the panel is touched, so a dropped action leaves the
// current conversation as it was. The result tells showNextQueued() whether to go on to the next
// stored action.
bool DialoguePanel::refreshForAction(const DiplomacyAction& action) {
    tarsune::world::World& world = getWorld();
    Player* actor = action.getActor();
    std::string key;
    std::string message;
    std::string textKey;
    if (actor == nullptr || !world.hasController() || action.getReceiver() != &world.getController()) {
        ORVEK_WARNING("A diplomatic action " + orvek::core::toString(action.getType()) +
                      " names no partner of the controlled player; it is dropped.");
        return false;
    }
    if (!dialogueKey(action.getType(), action.getCaption(), key)) {
        ORVEK_WARNING("Unknown diplomacy action " + orvek::core::toString(action.getType()) + "; it is dropped.");
        return false;
    }
    if (!dialogueText(*actor, world.getController(), key, action.getAmount(), message, textKey)) {
        ORVEK_WARNING("The diplomatic action " + orvek::core::toString(action.getType()) + " has no text \"" + key +
                      "\"; it is dropped.");
        return false;
    }
    // The partner is set before the answers, because addOption() and addGenericOptions() work with
    // getPartner().
    setPlayer(*actor);
    messageField->set(orvek::video::Text(message), true);
    // Stored before setVisible(), which plays the voice for it. If showing is put off, the key
    // waits with it and the voice starts when the panel really appears.
    unspokenKey = textKey;
    setOptions(action);
    setVisible(true, true);
    return true;
}

void DialoguePanel::setPlayer(Player& player) {
    // Compared before partnerID changes. The clips of a previous partner are dropped together with
    // the remembered standing, so the new leader starts with an idle clip and not with a
    // transition from someone else's mood.
    if (&player != getPartner()) {
        clearCinematicQueue();
    }
    partnerID = static_cast<int>(player.getID());
    refreshStanding();
}

void DialoguePanel::refreshStanding() {
    tarsune::world::World& world = getWorld();
    Player* partner = getPartner();
    if (partner == nullptr || !world.hasController()) {
        return;
    }
    const Player& controller = world.getController();
    std::string standing;
    // A standing without a text is shown as empty brackets behind the name; the dialogue goes on.
    try {
        standing = partner->getDiplomacy().getDetailedStandingString(world.getLanguageManager(), controller);
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("The partner's standing has no text: ") + error.what());
    }
    partnerLabel->setCaption(PlayerCaption::ofLeader(*partner)
                                 << orvek::video::Text(" <style name='Default' color='Gray'/>(" + standing + ")"),
                             true);
    controllerLabel->setCaption(PlayerCaption::ofLeader(controller), true);
    // The new captions may have changed the height of the labels, so the column is fitted after
    // both are set.
    fitColumn();
    refreshCinematic(static_cast<double>(partner->getDiplomacy().getStandingGrade(controller)));
}

// Keeps the leader's clips in step with the standing. The first call for a partner starts a
// looping idle clip; a later change of standing appends one or two transitions and the new idle
// clip, and update() plays them in turn.
void DialoguePanel::refreshCinematic(double grade) {
    Player* partner = getPartner();
    if (partner == nullptr || partner->getFaction() == nullptr) {
        return;
    }
    // Clips are addressed by the faction's directory and then the standing, or "To" between two
    // standings for a transition.
    const std::string prefix = tarsune::world::Faction::DIRECTORY + partner->getFaction()->getName() + "/";
    previousStanding = currentStanding;
    // Grades of zero and below become 0, since converting a negative double to unsigned is
    // undefined. Fractions are cut off: 2.7 counts as 2.
    currentStanding = Diplomacy::getStandingString(grade > 0.0 ? static_cast<unsigned int>(grade) : 0u);
    if (currentStanding.empty()) {
        currentStanding = Diplomacy::STANDING_STRING_FRIENDLY;
    }
    // An empty previous standing marks a fresh start, because clearCinematicQueue() empties both
    // strings. The clip goes into the field here, as update() adds a clip just when it replaces
    // one that has ended.
    if (previousStanding.empty()) {
        orvek::gui::Cinematic* idle = addCinematic(prefix + currentStanding, true);
        idle->play();
        cinematicField->addChild(idle);
        refreshPortrait();
        return;
    }
    // Standing is refreshed more often than it changes in kind; without this return, transitions
    // from a mood to itself would be queued.
    if (previousStanding == currentStanding) {
        return;
    }
    // The clip on screen may be a looping one. It has to stop repeating, or it would not end and
    // update() could not move on.
    if (!cinematicQueue.empty()) {
        cinematicQueue.front()->setRepeat(false);
    }
    // The way between friendly and hostile leads through neutral and is played as two transitions.
    // A change from friendly to hostile queues friendly to neutral, neutral to hostile and the
    // hostile idle clip; a change from neutral to hostile needs one transition and the idle clip.
    const bool across = (previousStanding == Diplomacy::STANDING_STRING_FRIENDLY &&
                         currentStanding == Diplomacy::STANDING_STRING_HOSTILE) ||
                        (previousStanding == Diplomacy::STANDING_STRING_HOSTILE &&
                         currentStanding == Diplomacy::STANDING_STRING_FRIENDLY);
    if (across) {
        addCinematic(prefix + previousStanding + "To" + Diplomacy::STANDING_STRING_NEUTRAL, false);
        addCinematic(prefix + Diplomacy::STANDING_STRING_NEUTRAL + "To" + currentStanding, false);
    } else {
        addCinematic(prefix + previousStanding + "To" + currentStanding, false);
    }
    addCinematic(prefix + currentStanding, true);
}

orvek::gui::Cinematic* DialoguePanel::addCinematic(const std::string& name, bool repeat) {
    // The queue owns its clips; the first is also shown in the field.
    std::unique_ptr<orvek::gui::Cinematic> cinematic = getFactory().createCinematic();
    cinematic->setInteractive(false);
    cinematic->setMaxDimension(cinematicField->getContent().getDimension());
    try {
        // A clip whose video fails to load is still queued. refreshPortrait() notices that it has
        // no clip and shows the still picture in its place.
        cinematic->setVideo(name);
    } catch (const std::exception& error) {
        ORVEK_WARNING("The leader clip \"" + name + "\" cannot be played; the leader's picture is shown: " +
                      error.what());
    }
    cinematic->setRepeat(repeat);
    // Pushed before release(), so that the unique_ptr still owns the clip if push_back() throws.
    cinematicQueue.push_back(cinematic.get());
    return cinematic.release();
}

void DialoguePanel::clearCinematicQueue() {
    for (orvek::gui::Cinematic* cinematic : cinematicQueue) {
        if (cinematic->getParent() != nullptr) {
            cinematicField->removeChild(cinematic);
        }
        delete cinematic;
    }
    cinematicQueue.clear();
    // The standing is forgotten along with the clips. If it stayed, the next refreshCinematic()
    // would find it unchanged and return without starting a clip.
    previousStanding.clear();
    currentStanding.clear();
    refreshPortrait();
}

void DialoguePanel::refreshPortrait() {
    // Just the front clip counts, as it is the one in the field. This has to be called again
    // whenever the front of the queue changes.
    const bool clip = !cinematicQueue.empty() && cinematicQueue.front()->getClip() != nullptr;
    Player* partner = getPartner();
    if (clip || partner == nullptr || partner->getFaction() == nullptr) {
        portraitImage->setVisible(false, false);
        return;
    }
    // The faction's picture where the data set has one, else its emblem.
    const tarsune::world::Faction& faction = *partner->getFaction();
    orvek::video::TextureManager& textures = *getVideo().getTextureManager();
    portraitImage->setTexture(textures.contains(faction.getImage()) != nullptr ? faction.getImage()
                                                                             : faction.getIcon());
    portraitImage->setDimension(cinematicField->getContent().getDimension());
    portraitImage->setVisible(true, false);
}

// Picks the answers for a received message by going through the answer tables in a fixed order;
// the first row for the message's code decides and ends the search. The actor is the partner who
// spoke and the receiver is the controlled player.
void DialoguePanel::setOptions(const DiplomacyAction& action) {
    optionsList->clearItems();
    options.clear();
    const unsigned int code = action.getType();
    Player* actor = action.getActor();
    Player* receiver = action.getReceiver();
    const std::string& amount = action.getAmount();
    const std::string& dealType = action.getDealType();
    // These two get no answers at all, not even a goodbye, which leaves the Close button to end
    // the dialogue.
    if (code == DiplomacyAction::Goodbye || code == DiplomacyAction::CondemnAccepted) {
        return;
    }
    // The answers are those the game server takes for the message
    // (DiplomacyAnswers); a message that asks for none, the partner's
    // acceptance of a paid deal included (the deal is made already), gets
    // the free choices.
    const std::vector<unsigned int> answers = DiplomacyAnswers::getAnswers(code);
    if (answers.empty()) {
        addGenericOptions(action);
        return;
    }
    // An offer is answered with its acceptance, perhaps a demand for credits, and its refusal. The
    // demand carries the code of the acceptance as its deal type, so that it is clear which deal
    // the credits are for.
    for (const DiplomacyAnswers::CounterOffer& row : DiplomacyAnswers::getCounterOffers()) {
        if (row.offer == code) {
            addOption(row.acceptance, "", "", "");
            // The partner has to be able to pay: with exactly 10 credits the demand is not
            // offered, with 10.5 it is.
            if (isDealAcceptance(row.acceptance) && actor != nullptr && actor->getCredits() > DEAL_CREDITS_MIN) {
                addOption(DiplomacyAction::DemandCreditsForDeal, "", orvek::core::toString(row.acceptance), "");
            }
            addOption(row.refusal, "", "", "");
            return;
        }
    }
    for (const DiplomacyAnswers::YesOrNo& row : DiplomacyAnswers::getYesOrNo()) {
        if (row.received == code) {
            // The table says whether yes and no repeat the amount and the deal of the message.
            // What it does not ask for is handed on as an empty string.
            const std::string& handedAmount = row.amount ? amount : std::string();
            const std::string& handedDeal = row.dealType ? dealType : std::string();
            addOption(row.yes, handedAmount, handedDeal, "");
            addOption(row.no, handedAmount, handedDeal, "");
            return;
        }
    }
    for (const DiplomacyAnswers::AmountNamed& row : DiplomacyAnswers::getAmountsNamed()) {
        if (row.received == code) {
            // A quarter, a half, three quarters and all of the player's
            // credits, rounded down; a player in debt names none.
            const Player* payer = row.ofActor ? actor : receiver;
            // With 1003 credits the answers name 250, 501, 752 and 1003. Without a payer the
            // amount counts as 0, so four answers of 0 are offered; with a negative treasury the
            // loop does not run.
            const double credits = payer != nullptr ? payer->getCredits() : 0.0;
            for (unsigned int n = 1; n <= 4 && credits >= 0.0; ++n) {
                const double value = std::floor(credits * 0.25 * static_cast<double>(n));
                // The caption ends in 0 to 3 for the four steps, so each share can have its own
                // wording.
                addOption(row.answer, orvek::core::toString(value), row.dealType ? dealType : std::string(),
                          row.captionPrefix + orvek::core::toString(n - 1));
            }
            return;
        }
    }
    // Acknowledgements, and the goodbye to an eliminated player.
    for (const unsigned int answer : answers) {
        addOption(answer, "", "", "");
    }
}

void DialoguePanel::addGenericOptions(const DiplomacyAction& /*action*/) {
    tarsune::world::World& world = getWorld();
    Player* partner = getPartner();
    if (partner != nullptr && world.hasController()) {
        const Diplomacy& diplomacy = world.getController().getDiplomacy();
        for (const unsigned int code : GENERIC_OPTIONS) {
            // Offers the rules do not allow at present are left out, so the list differs with the
            // state between the two players.
            if (diplomacy.canPerformAction(code, *partner)) {
                // The demand for tribute is worded by the partner's treasury,
                // as the game server words it.
                addOption(code, "", "",
                          code == DiplomacyAction::DemandTribute0 ? DiplomacyAction::getTributeCaption(*partner)
                                                                  : std::string());
            }
        }
    }
    // Asked for outside the condition, so that there is a way to end the talk even when no offer
    // is possible.
    addOption(DiplomacyAction::Goodbye, "", "", "");
}

// Adds one answer to the visible list and to options. The two have to stay in step, because
// onMessage() uses the row number of the list as the index into options; an answer without a text
// is therefore left out of both. The line is worded with the controlled player as speaker and the
// partner as listener.
bool DialoguePanel::addOption(unsigned int code, const std::string& amount, const std::string& dealType,
                              const std::string& caption) {
    tarsune::world::World& world = getWorld();
    Player* partner = getPartner();
    std::string key;
    std::string line;
    std::string textKey;
    if (!dialogueKey(code, caption, key)) {
        ORVEK_WARNING("Unknown diplomacy action " + orvek::core::toString(code) + "; no answer is offered.");
        return false;
    }
    if (partner == nullptr || !world.hasController() ||
        !dialogueText(world.getController(), *partner, key, amount, line, textKey)) {
        ORVEK_WARNING("The answer \"" + key + "\" has no text; it is left out.");
        return false;
    }
    // Joins the four parts of the answer, so that answers with the same code still get different
    // names. Code 12 with the amount 250 and nothing else gives "12#250##".
    const std::string name = orvek::core::toString(code) + "#" + amount + "#" + dealType + "#" + caption;
    auto ownedItem = getFactory().createListItem(name, orvek::video::Text("<icon texture='GUI/Bullet'/>" + line),
                                                 orvek::video::Text(""), orvek::video::Text(""));
    orvek::gui::ListItem* item = ownedItem.get();
    // A hint is optional, and a missing hint text gives a warning but does not cost the answer.
    if (const std::string* hint = DiplomacyAction::getHintName(code); hint != nullptr && !hint->empty()) {
        if (const std::string* hintText = world.getLanguageManager().contains("Dialogue/" + *hint)) {
            item->setHint(orvek::video::Text(*hintText), true);
        } else {
            ORVEK_WARNING("The answer hint \"Dialogue/" + *hint + "\" has no text.");
        }
    }
    optionsList->addItem(std::move(ownedItem), true);
    options.push_back(Option{code, amount, dealType, caption});
    return true;
}

void DialoguePanel::chooseOption(const Option& option) {
    tarsune::world::World& world = getWorld();
    Player* partner = getPartner();
    if (partner == nullptr || !world.hasController()) {
        return;
    }
    // Here the roles are turned round: the controlled player is the actor and the partner
    // receives.
    DiplomacyAction action(world, option.code, &world.getController(), partner, option.amount, option.dealType);
    action.setCaption(option.caption);
    // Goodbye just closes the dialogue on this side and is not sent to the server.
    if (option.code != DiplomacyAction::Goodbye) {
        ServerCommand::send(getGUI(), tarsune::world::PerformDiplomacyAction(action));
    }
    // With an AI-controlled partner the panel stays open after an answer that does not end the
    // talk, and a reply arrives through onMessage(). With a human partner it closes at once and
    // does not wait for one.
    if (action.endsDialogue() || !partner->isAIControlled()) {
        setVisible(false, true);
    }
}

void DialoguePanel::queue(const DiplomacyAction& action) {
    if (action.getActor() == nullptr || action.getReceiver() == nullptr) {
        return;
    }
    // Players are stored by ID and not by pointer, since a player can be gone by the time the
    // action is shown. showNextQueued() looks them up again.
    actionQueue.push_back(QueuedAction{action.getType(), action.getActor()->getID(), action.getReceiver()->getID(),
                                       action.getAmount(), action.getDealType(), action.getCaption()});
}

// Works through the stored actions in order of arrival until one can be shown. Returns false when
// none is left, which tells setVisible() that the panel may really hide.
bool DialoguePanel::showNextQueued() {
    tarsune::world::World& world = getWorld();
    while (!actionQueue.empty()) {
        // Copied, because pop_front() destroys the stored element. It is removed before it is
        // tried, so an action that cannot be shown is dropped and not tried again without end.
        const QueuedAction entry = actionQueue.front();
        actionQueue.pop_front();
        Player* actor = world.getPlayerManager().contains(entry.actorID);
        Player* receiver = world.getPlayerManager().contains(entry.receiverID);
        if (actor == nullptr || receiver == nullptr) {
            ORVEK_WARNING("A waiting diplomatic action names a player who is gone; it is dropped.");
            continue;
        }
        DiplomacyAction action(world, entry.code, actor, receiver, entry.amount, entry.dealType);
        action.setCaption(entry.caption);
        if (refreshForAction(action)) {
            return true;
        }
    }
    return false;
}

// Ends the dialogue without bringing up a waiting one. The base class's setVisible() is called
// directly to get past the override, and showPending is cleared so that update() does not open the
// panel again. The partner is cleared before the clips, so refreshPortrait() finds none and hides
// the picture.
void DialoguePanel::reset() {
    voice.stop();
    unspokenKey.clear();
    actionQueue.clear();
    showPending = false;
    partnerID = -1;
    orvek::gui::Panel::setVisible(false, true);
    clearCinematicQueue();
}

void DialoguePanel::update(unsigned int elapsed) {
    orvek::gui::Component::update(elapsed);
    // The panel takes input just while its blend factor is exactly 1, so a click during a fade
    // does not choose an answer.
    setInteractive(getBlendFactor() == 1.0);
    WorldScreen& screen = worldHUD.getScreen();
    const tarsune::client::scene::WorldScene* scene = screen.getScene();
    if (showPending && screen.isVisible() && !isVisible() && (scene == nullptr || !scene->isStalling())) {
        // Cleared first, because setVisible() may set it again, for instance while the report
        // panel is open. The attempt is then repeated on a later pass.
        showPending = false;
        setVisible(true, true);
        bringToFront();
    }
    // The last clip of the queue, a looping idle clip, always stays.
    if (isVisible() && cinematicQueue.size() > 1 && !cinematicQueue.front()->isPlaying()) {
        orvek::gui::Cinematic* ended = cinematicQueue.front();
        cinematicField->removeChild(ended);
        ended->registerForDeletion();
        cinematicQueue.pop_front();
        orvek::gui::Cinematic* next = cinematicQueue.front();
        cinematicField->addChild(next);
        next->play();
        next->update(elapsed);
        // The new front clip may have no video where the old one had one, or the other way round,
        // so the still picture is decided anew.
        refreshPortrait();
    }
}

// Showing may be put off and hiding may turn into showing the next stored action, so isVisible()
// need not match the argument after the call.
void DialoguePanel::setVisible(bool visible, bool notify) {
    WorldScreen& screen = worldHUD.getScreen();
    if (visible) {
        const tarsune::client::scene::WorldScene* scene = screen.getScene();
        const ReportPanel* report = worldHUD.getReportPanel();
        // While the screen is hidden, the report panel is open or the scene is stalling, the wish
        // is just noted in showPending. The partner, the text and the answers are already set and
        // wait for update().
        if (!screen.isVisible() || (report != nullptr && report->isVisible()) ||
            (scene != nullptr && scene->isStalling())) {
            showPending = true;
            return;
        }
        showPending = false;
        if (!isVisible()) {
            const Player* partner = getPartner();
            ORVEK_DEBUG("Dialogue: " + (partner != nullptr ? partner->getName() : std::string("-")));
        }
        orvek::gui::Panel::setVisible(true, notify);
        // This also runs when the panel was visible before, so a new line from the same partner is
        // heard too. Emptying the key keeps the line from being spoken again by a later call.
        if (!unspokenKey.empty()) {
            voice.play(getAudio(), VoiceLine::nameOf(getCore(), unspokenKey));
            unspokenKey.clear();
        }
        return;
    }
    showPending = false;
    // Hidden with its screen, the game is left: nothing waits for the next.
    if (!screen.isVisible()) {
        actionQueue.clear();
    }
    // A waiting action takes the panel over, so it is not hidden and the voice is not stopped
    // here.
    if (showNextQueued()) {
        return;
    }
    voice.stop();
    unspokenKey.clear();
    orvek::gui::Panel::setVisible(false, notify);
}

void DialoguePanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    tarsune::world::World& world = getWorld();
    if (sender == static_cast<orvek::core::Messenger*>(this)) {
        // Forgetting the partner means that the next dialogue counts as a new one, and setPlayer()
        // starts its clips afresh even for the same player.
        if (type == orvek::gui::MessageType::HIDDEN) {
            partnerID = -1;
        }
    } else if (sender == static_cast<orvek::core::Messenger*>(profileButton)) {
        CompendiumPanel* compendium = worldHUD.getCompendiumPanel();
        if (type == orvek::gui::MessageType::ACTIVATED && compendium != nullptr && getPartner() != nullptr) {
            compendium->selectEntry("Factions", getPartner()->getFactionName());
        }
    } else if (sender == static_cast<orvek::core::Messenger*>(closeButton)) {
        if (type != orvek::gui::MessageType::ACTIVATED) {
            return;
        }
        const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
        // Closing with a Control key held also drops the waiting actions, so the panel closes in
        // one go and does not bring them up one after another.
        if (keyboard.isKeyActive(orvek::input::Key::LEFT_CONTROL) ||
            keyboard.isKeyActive(orvek::input::Key::RIGHT_CONTROL)) {
            actionQueue.clear();
            partnerID = -1;
        }
        setVisible(false, true);
    } else if (sender == static_cast<orvek::core::Messenger*>(optionsList)) {
        const int selected = optionsList->getSelectedItemID();
        // The index is checked at both ends, as the list may report no selection as a negative
        // number.
        if (type == orvek::gui::MessageType::SELECTED && selected >= 0 &&
            static_cast<std::size_t>(selected) < options.size()) {
            // A copy is needed: choosing can hide the panel, which can show a stored action, and
            // setOptions() then clears the vector that a reference would point into.
            const Option chosen = options[static_cast<std::size_t>(selected)];
            chooseOption(chosen);
        }
    } else if (sender == static_cast<orvek::core::Messenger*>(&worldHUD.getScreen())) {
        if (type == orvek::gui::MessageType::HIDDEN) {
            reset();
        }
    } else if (sender == static_cast<orvek::core::Messenger*>(&world)) {
        switch (type) {
        case tarsune::world::WorldMessage::WORLD_DESTROYED:
            reset();
            break;
        case tarsune::world::WorldMessage::PLAYER_CHANGED: {
            const auto* player = static_cast<const Player*>(message.getData());
            // Other players' changes are ignored here; the dialogue is reset when the controlled
            // player is defeated.
            if (player != nullptr && world.hasController() && player == &world.getController() &&
                player->isDefeated()) {
                reset();
            }
            break;
        }
        case tarsune::world::WorldMessage::DIPLOMACY_ACTION_RECEIVED: {
            const auto* action = static_cast<const DiplomacyAction*>(message.getData());
            if (action == nullptr || !world.hasController() || action->getReceiver() != &world.getController()) {
                break;
            }
            // The same rule as in startDialogue(): an action from someone else waits, while one
            // from the current partner replaces what is shown.
            if (isVisible() && action->getActor() != getPartner()) {
                queue(*action);
            } else {
                refreshForAction(*action);
            }
            break;
        }
        case tarsune::world::WorldMessage::DIPLOMACY_CHANGED: {
            const auto* diplomacy = static_cast<const Diplomacy*>(message.getData());
            // The standing shown is the partner's view, so just a change in the partner's own
            // diplomacy leads to a refresh.
            if (diplomacy != nullptr && getPartner() != nullptr && &diplomacy->getPlayer() == getPartner()) {
                refreshStanding();
            }
            break;
        }
        case tarsune::world::WorldMessage::EVENT_CREATED: {
            auto* event = static_cast<tarsune::world::Event*>(message.getData());
            // A first meeting is opened for an event that is addressed to the controlled player
            // and belongs to the current turn, so contact events from earlier turns do not start a
            // dialogue.
            if (event == nullptr || !world.hasController() || event->getType() != CONTACT_ESTABLISHED ||
                event->getReceiver() != static_cast<int>(world.getController().getID()) ||
                event->getTurn() != world.getParameters().getTurn()) {
                break;
            }
            orvek::core::Packet& data = event->getData();
            // The event's data is shared, so the read position is set to the start before reading
            // and put back afterwards for whoever reads it next. The first byte is the other
            // player's ID.
            data.resetDecodePosition();
            unsigned char id = 0;
            data >> id;
            const bool good = data.isGood();
            data.resetDecodePosition();
            // If the byte could not be read, id is still 0, which could be a real player's ID. The
            // state of the packet is therefore tested before the lookup.
            Player* other = good ? world.getPlayerManager().contains(id) : nullptr;
            if (other != nullptr && !other->isNative()) {
                startDialogue(*other, true);
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace tarsune::client::gui::world
