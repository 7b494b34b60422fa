/*
 * Drives one button whose caption, hint, highlight and action follow a small state machine.
 * refresh() picks the state from the world in a fixed order of precedence, and a press, which
 * reaches onMessage() as ACTIVATED, acts on the state picked last. Ending the turn sends READY and
 * puts the button into WAITING, which refresh() keeps. The scene's SETTLED message enters END_TURN
 * first and so lets refresh() decide anew.
 */
#include "game/Client/GUI/World/Map/TurnButton.h"

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/Map/ForceEndTurnButton.h"
#include "game/Client/GUI/World/Map/IdleUnitsButton.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/Core/Command.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui::world::map {

using tarsune::world::WorldMessage;

// The button subscribes to itself too, because its own presses are handled in onMessage() with
// itself as the sender. The research panel and the scene may be null here and are subscribed to
// only if they exist at this moment.
TurnButton::TurnButton(MapHUD& hud)
    : orvek::gui::Button(hud.getGUI()),
      orvek::core::StateMachine(State::END_TURN),
      hud(hud),
      marker(std::make_unique<tarsune::client::gui::Highlight>(hud.getGUI())) {
    setDimension(orvek::core::Vector(207.0f, 36.0f));
    addStringStyle("<style name='Heading'/>");
    addKey(orvek::input::Key::SPACE, std::vector<int>{});
    addReceiver(this);
    hud.addReceiver(this);
    if (ResearchPanel* research = hud.getWorldHUD().getResearchPanel()) {
        research->addReceiver(this);
    }
    hud.getWorld().addReceiver(this);
    if (tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene()) {
        scene->addReceiver(this);
    }
}

TurnButton::~TurnButton() {
    marker.reset();
}

// An empty caption means the plain text of the key; a finished one is used where a number was
// filled in. The hint always comes from the key, so "GUI/OrderUnits" also needs a text for
// "GUI/OrderUnitsHint".
void TurnButton::show(const std::string& key, const std::string& caption) {
    const orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
    setCaption(orvek::video::Text(caption.empty() ? language.get(key) : caption));
    setHint(orvek::video::Text(language.get(key + "Hint")), true);
}

void TurnButton::enter(unsigned int state) {
    setState(state, true, false, false);
}

bool TurnButton::takesKeys() const { return !hud.getWorldHUD().hasOpenWindow(); }

// A spectating controller counts only while at least one human player is undefeated. Once that
// number is 0, refresh() goes on to the ordinary choices.
bool TurnButton::isSpectating() const {
    tarsune::world::World& world = hud.getWorld();
    return world.hasController() && world.getController().isSpectator() &&
           world.getPlayerManager().getUndefeatedHumanPlayerCount() > 0;
}

// The tests run in order of precedence and each returns, so one call settles on one state. With no
// research chosen, one city without a queue and three idle units, the first call asks for
// research, a later one offers the city, and the units come last.
void TurnButton::refresh() {
    // Cleared before any return, so that a city offered by an earlier refresh is not kept once
    // another state is chosen.
    city = nullptr;
    tarsune::world::World& world = hud.getWorld();
    if (!world.hasController()) {
        return;
    }
    tarsune::world::Player& player = world.getController();
    ForceEndTurnButton* force = hud.getForceEndTurnButton();
    if (isSpectating()) {
        show("GUI/Spectating", "");
        setEnabled(false);
        if (force != nullptr) {
            force->setEnabled(false);
        }
        marker->detach();
        return;
    }
    // WAITING is kept rather than worked out again, so a refresh during processing just repeats
    // the wait text and leaves the button disabled.
    if (hasState(State::WAITING)) {
        show("GUI/PleaseWait", "");
        setEnabled(false);
        marker->attachTo(*this);
        return;
    }
    setEnabled(true);
    // All three must hold: a player who has nothing left to choose, or whose research per turn is
    // 0, is not held up here.
    if (player.getResearchingTechnology() == nullptr && !player.getResearchableTechnologies().empty() &&
        player.getResearchPerTurn(true) > 0.0) {
        show("GUI/ChooseResearch", "");
        marker->attachTo(*this);
        enter(State::CHOOSE_RESEARCH);
        // Sent for this state alone. The button's own handler drops it, since it acts only on
        // ACTIVATED from itself.
        sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
        return;
    }
    // The last city with an empty queue that produces something is offered.
    for (tarsune::world::City* candidate : player.getCities()) {
        if (candidate->getProductionQueue().empty() && candidate->getProductionPerTurn() > 0.0) {
            city = candidate;
        }
    }
    if (city != nullptr) {
        show("GUI/ChooseProduction", "");
        marker->attachTo(*this);
        enter(State::CHOOSE_PRODUCTION);
        return;
    }
    const std::size_t idle = player.getUnitsIdle().size();
    if (idle > 0) {
        orvek::core::Formatter caption(world.getLanguageManager().get("GUI/OrderUnits"));
        caption % static_cast<unsigned int>(idle);
        show("GUI/OrderUnits", caption.str());
        marker->attachTo(*this);
        enter(State::ORDER_UNITS);
        return;
    }
    marker->attachTo(*this);
    show("GUI/EndTurn", "");
    enter(State::END_TURN);
}

// While a turn is processed a press sends nothing. WAITING has to be entered before refresh(),
// which would otherwise pick a choice from the world and enable the button again.
void TurnButton::endTurn() {
    if (hud.getWorld().isProcessing()) {
        return;
    }
    ServerCommand::send(getGUI(), tarsune::core::Command::READY, orvek::core::Packet());
    if (ForceEndTurnButton* force = hud.getForceEndTurnButton()) {
        force->setEnabled(false);
    }
    enter(State::WAITING);
    refresh();
}

void TurnButton::onMessage(const orvek::core::Message& message) {
    orvek::gui::Button::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    tarsune::world::World& world = hud.getWorld();
    if (sender == this) {
        if (!(message == orvek::gui::MessageType::ACTIVATED)) {
            return;
        }
        // The action belongs to the state already on show, with no fresh look at the world.
        // WAITING falls to the default and does nothing.
        switch (getState()) {
        case State::CHOOSE_PRODUCTION:
            if (city != nullptr) {
                hud.getWorldHUD().enterCity(*city);
            }
            break;
        case State::CHOOSE_RESEARCH:
            if (ResearchPanel* research = hud.getWorldHUD().getResearchPanel()) {
                research->setVisible(true, true);
                research->bringToFront();
            }
            break;
        case State::ORDER_UNITS:
            if (IdleUnitsButton* idle = hud.getIdleUnitsButton()) {
                hud.setSelection(idle->getNextIdleUnit(), true, false);
            }
            break;
        case State::END_TURN:
            endTurn();
            break;
        default:
            break;
        }
        return;
    }
    if (sender == &hud) {
        if (message == orvek::gui::MessageType::SHOWN) {
            refresh();
        }
        return;
    }
    ResearchPanel* research = hud.getWorldHUD().getResearchPanel();
    if (research != nullptr && sender == research) {
        // A technology may have been picked while the panel was open, so its closing either moves
        // the button on or asks again.
        if (message == orvek::gui::MessageType::HIDDEN) {
            refresh();
        }
        return;
    }
    if (sender == &world) {
        if (!world.hasController()) {
            return;
        }
        tarsune::world::Player& player = world.getController();
        // Idle units come last in refresh(), so a unit message cannot alter the outcome while
        // research, production or the wait takes precedence.
        const bool unitState = hasState(State::END_TURN) || hasState(State::ORDER_UNITS);
        switch (message.getType()) {
        case WorldMessage::CITY_CREATED:
        case WorldMessage::CITY_CHANGED: {
            const auto* changed = static_cast<const tarsune::world::City*>(message.getData());
            if (changed != nullptr && changed->getPlayer() == &player) {
                refresh();
            }
            break;
        }
        case WorldMessage::PLAYER_CHANGED:
            if (hud.getScreen().isVisible() && message.getData() == &player) {
                refresh();
            }
            break;
        case WorldMessage::PROCESSING_FINISHED:
            // The state stays WAITING here, as the map may still be animating. A sound that cannot
            // be created costs only a warning, and the force button is still enabled below.
            if (orvek::audio::Audio* audio = getAudio()) {
                try {
                    if (orvek::audio::SoundSource* source =
                            audio->getFactory()->createManagedSoundSource("Interface", "Interface/TurnStart")) {
                        source->play();
                    }
                } catch (const orvek::core::Exception& exception) {
                    ORVEK_WARNING(std::string("The turn start sound is missing: ") + exception.what());
                }
            }
            if (ForceEndTurnButton* force = hud.getForceEndTurnButton(); force != nullptr && !isSpectating()) {
                force->setEnabled(true);
            }
            break;
        case WorldMessage::UNIT_REMOVED: {
            const auto* unit = static_cast<const tarsune::world::Unit*>(message.getData());
            if (unit != nullptr && unitState && unit->getPlayer() == &player) {
                refresh();
            }
            break;
        }
        case WorldMessage::UNIT_CHANGED: {
            const auto* unit = static_cast<const tarsune::world::Unit*>(message.getData());
            if (unit != nullptr && unitState && unit->getPlayer() != nullptr && unit->getPlayer()->isController()) {
                refresh();
            }
            break;
        }
        default:
            break;
        }
        return;
    }
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (scene != nullptr && sender == scene && message == tarsune::client::scene::WorldScene::Notification::SETTLED) {
        // Leaving WAITING must come first, or refresh() would return at its WAITING test. END_TURN
        // is provisional: refresh() replaces it if something is still undecided.
        enter(State::END_TURN);
        refresh();
    }
}

} // namespace tarsune::client::gui::world::map
