/*
 * Turns world events into list lines and acts on the event when its line is chosen. A new event
 * comes in through onMessage or refresh and passes to add, which filters it with isElegible and
 * has build make the line from the matching EventLineKind. The line carries the event's ID as its
 * name, and this is the one link back: onMessage parses the name, looks the event up and gives it
 * to handle. The currentTurn flag, fixed at construction, decides whether lines slide in, pulse
 * and vanish once chosen, or simply stay. Both timers advance only through update, so animation
 * depends on regular update calls.
 */
#include "game/Client/GUI/World/Map/EventsList.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/DiplomacyPanel.h"
#include "game/Client/GUI/World/Map/EventArguments.h"
#include "game/Client/GUI/World/Map/EventLineKind.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/MinimapPanel.h"
#include "game/Client/GUI/World/Map/PlayersPanel.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Vector;
using orvek::video::Text;
using tarsune::world::Event;
using tarsune::world::WorldMessage;

namespace {

// Shared by the lines' timers and the list's timer: the length of one slide-in and of half an icon
// pulse, in the unit of the elapsed value given to update.
constexpr unsigned int INTERVAL = 1000;

} // namespace

// The line.

EventsList::EventListItem::EventListItem(EventsList& list, const std::string& name, const orvek::video::Text& text,
                                         const std::string& icon)
    : orvek::gui::ListItem(list.getGUI(), name, text, orvek::video::Text(""),
                           orvek::video::Text("")),
      color(orvek::core::Color::WHITE),
      timer(INTERVAL) {
    // The mode is read from the list once, here. The icon goes to the right label in current-turn
    // mode and to the left label in history mode, and code that deals with the icon has to respect
    // that.
    if (list.isCurrentTurn()) {
        // The backing goes under the labels, first in the content.
        backing = addChild(getFactory().createSurface(Vector(), Vector(), "hint.background"));
        // The backing is only decoration and must not become a target for input in place of the
        // line.
        backing->setInteractive(false);
        getContent().bringChildToBack(backing);
        getCenterLabel()->setAlignment(orvek::core::Alignment::CENTER_RIGHT);
        setRightCaption(orvek::video::Text(icon));
        // Factor 0 with duration 0 keeps the end-of-fade test in update from firing until
        // something gives the line a blend duration.
        setBlendFactor(0.0);
        setBlendDuration(0);
        setProgressive(true);
        timer.start();
    } else {
        setLeftCaption(orvek::video::Text(icon));
        // With the timer stopped, update returns before it touches the position, so a history line
        // stays where the list puts it.
        timer.stop();
    }
}

// Colours the two side labels, one of which holds the icon. The centre label with the text is left
// alone, and a label that does not exist is skipped.
void EventsList::EventListItem::setColor(const orvek::core::Color& value) {
    color = value;
    if (orvek::gui::Label* left = getLeftLabel()) {
        left->setColor(color);
    }
    if (orvek::gui::Label* right = getRightLabel()) {
        right->setColor(color);
    }
}

void EventsList::EventListItem::update(unsigned int elapsed) {
    orvek::gui::ListItem::update(elapsed);
    // A fade that has reached 1.0 is ended here. Clearing the duration also makes the test false
    // from the next update on, so the reset happens once per fade.
    if (getBlendDuration() != 0 && getBlendFactor() == 1.0) {
        setBlendDuration(0);
        setBlendFactor(-1.0);
    }
    if (!timer.isRunning()) {
        return;
    }
    timer.update(elapsed);
    // The share of the interval still to run, falling from 1 to 0. Half-way, with 500 of 1000
    // left, the formula below gives 235 * (1/235)^0.5 - 1, about 14.3, so the line has covered
    // most of its way by then.
    const float r = static_cast<float>(timer.getRemainingTime()) / static_cast<float>(timer.getInterval());
    // The line enters at x 234 and decelerates to 0 within the interval.
    const float x = 235.0f * std::pow(1.0f / 235.0f, 1.0f - r) - 1.0f;
    // Only x is animated. The current y is passed back unchanged, because the list may move the
    // line up or down while it slides.
    setPosition(Vector(std::round(x), getPosition().getY()));
    // Tested after the position is set, so the update that ends the slide still places the line.
    // Later updates leave at the isRunning test.
    if (timer.isTriggered()) {
        timer.stop();
        setProgressive(false);
    }
}

// The backing is measured from the labels, so the base class has to take the new size before the
// backing is fitted.
void EventsList::EventListItem::setDimension(const Vector& dimension) {
    orvek::gui::ListItem::setDimension(dimension);
    refreshBacking();
}

// Takes the union of the text's and the icon's rectangles and widens it by the margins. Does
// nothing in history mode, where there is no backing.
void EventsList::EventListItem::refreshBacking() {
    // The backing reaches this far past the text and the icon.
    constexpr float MARGIN_X = 8.0f;
    constexpr float MARGIN_Y = 1.0f;
    orvek::gui::Label* center = getCenterLabel();
    if (backing == nullptr || center == nullptr) {
        return;
    }
    const Vector& at = center->getPosition();
    const Vector& size = center->getDimension();
    // The shown text is measured rather than the label, since the label can be much wider than its
    // text and the backing would then cover empty space.
    const float width = static_cast<float>(center->getShownText().getMaxLineWidth(getVideo()));
    const float height = static_cast<float>(center->getShownText().getHeight(getVideo()));
    // The text stands at the right of its label, the icon beside it.
    float left = at.getX() + size.getX() - width;
    float right = at.getX() + size.getX();
    // Centres the text's height within the label: a label 32 high with text 20 high puts the top 6
    // below the label's top and the bottom 26 below it.
    float top = at.getY() + std::round((size.getY() - height) * 0.5f);
    float bottom = top + height;
    // An absent icon label or an empty caption adds nothing, so the backing then hugs the text
    // alone.
    if (orvek::gui::Label* icon = getRightLabel(); icon != nullptr && !icon->getCaption().empty()) {
        const Vector& iconAt = icon->getPosition();
        const Vector& iconSize = icon->getDimension();
        left = std::min(left, iconAt.getX());
        right = std::max(right, iconAt.getX() + iconSize.getX());
        top = std::min(top, iconAt.getY());
        bottom = std::max(bottom, iconAt.getY() + iconSize.getY());
    }
    // For example, a label at x 10 and 200 wide with text 120 wide gives left 90 and right 210. An
    // icon at x 212 and 24 wide moves right to 236, so the backing starts at x 82 and is 236 - 90
    // + 16 = 162 wide.
    const Vector position(std::round(left - MARGIN_X), std::round(top - MARGIN_Y));
    const Vector extent(std::round(right - left + 2.0f * MARGIN_X), std::round(bottom - top + 2.0f * MARGIN_Y));
    // The list calls this on each update of its pulse, so position and size are set only when they
    // differ from the present ones.
    if (backing->getPosition() != position) {
        backing->setPosition(position);
    }
    if (backing->getStoredDimension() != extent) {
        backing->setDimension(extent);
    }
}

// Calls Messenger's handler directly, so message handling that ListItem or the classes between
// them may have is bypassed for these lines.
void EventsList::EventListItem::onMessage(const orvek::core::Message& message) {
    orvek::core::Messenger::onMessage(message);
}

// The list.

EventsList::EventsList(WorldHUD& hud, bool currentTurn)
    : orvek::gui::List(hud.getGUI()), timer(INTERVAL), hud(hud), currentTurn(currentTurn) {
    // Receiving stays suppressed until the constructor's last statement, so that onMessage does
    // not act on a half-built list.
    setSuppressMessageReceiving(true);
    setHighlight(0);
    setMinItemHeight(32);
    if (currentTurn) {
        // A starting size. The width is kept from here on, while align replaces the height once
        // the map's panels exist.
        setDimension(Vector(244.0f, 378.0f));
        setAlignment(orvek::core::Alignment::BOTTOM_CENTER);
        setProgressive(true);
        getField()->setHandleSelf(false);
        if (orvek::gui::Surface* background = getField()->getBackgroundSurface()) {
            background->setVisible(false, false);
        }
        getField()->setContentMargin(Vector(0.0f, 0.0f));
        // The constructor subscribes just the current-turn list to the world; a history list is
        // not filled by new events through this code.
        hud.getScreen().getWorld().addReceiver(this);
        timer.start();
    } else {
        timer.stop();
    }
    // The list listens to itself: choosing a line arrives in onMessage as a message whose sender
    // is this list.
    addReceiver(this);
    setSuppressMessageReceiving(false);
}

EventsList::~EventsList() = default;

bool EventsList::isElegible(const Event& event) const {
    tarsune::world::World& world = hud.getScreen().getWorld();
    // Without a controller there is no player to compare the receiver with, so no event qualifies.
    if (!world.hasController()) {
        return false;
    }
    const int receiver = event.getReceiver();
    // An event for one player passes only when its receiver is the controller's ID. The ID is cast
    // to int because the receiver is signed.
    if (receiver != Event::EVERY_PLAYER && receiver != static_cast<int>(world.getController().getID())) {
        return false;
    }
    // History mode accepts events of any turn.
    return !currentTurn || event.getTurn() == world.getParameters().getTurn();
}

bool EventsList::add(Event& event) {
    if (!isElegible(event)) {
        return false;
    }
    // Failures stop at this event: they are logged and reported as false, so refresh goes on with
    // the next event and a message from the world does not end in one of these exceptions.
    try {
        return build(event);
    } catch (const EventArguments::Unreadable& unreadable) {
        ORVEK_WARNING("An event of type " + orvek::core::toString(event.getType()) + " gets no line: " +
                      unreadable.reason);
    } catch (const orvek::core::Exception& exception) {
        ORVEK_WARNING("An event of type " + orvek::core::toString(event.getType()) + " gets no line: " +
                      exception.what());
    }
    return false;
}

bool EventsList::build(Event& event) {
    const unsigned int type = event.getType();
    // Checked before anything else uses the type. The throw is caught in add and becomes a
    // warning.
    if (Event::NAME_MAP.count(type) == 0) {
        throw EventArguments::Unreadable{"unknown type"};
    }
    ORVEK_DEBUG(event.getName());
    // Applies to the current-turn list alone; the history still lists what the player saw happen.
    // The result is false because the event was not consumed.
    if (currentTurn && isInView(event)) {
        // The player is looking at the place: the map shows it.
        return false;
    }
    const EventLineKind* kind = EventLineKind::find(type);
    if (kind == nullptr) {
        return false;
    }
    EventArguments arguments(hud.getScreen().getWorld(), event, currentTurn);
    const std::optional<EventLineKind::Line> built = kind->build(arguments);
    // The kind chose to drop the event. This counts as consumed, so true does not prove that a
    // line was added.
    if (!built) {
        return true;
    }
    Text line("<style name='Shadowed'/>");
    line << built->text;
    // The ID in decimal is what onMessage turns back into a number to find the event again, so the
    // name must stay a plain number.
    auto ownedItem = std::make_unique<EventListItem>(*this, orvek::core::toString(event.getID()), line, built->icon);
    // The plain pointer serves for the hint and the colour; ownership passes to the list with the
    // move into addItem.
    auto* item = ownedItem.get();
    if (!built->hint.empty()) {
        item->setHint(built->hint, true);
    }
    if (kind->isRed(type)) {
        item->setColor(orvek::core::Color::RED);
    }
    addItem(std::move(ownedItem), true);
    return true;
}

bool EventsList::isInView(const Event& event) const {
    // The types whose data ends with the 32-bit ID of the territory where
    // they happened.
    static const std::set<unsigned int> placed{Event::OtherDamagedCity, Event::OtherDamagedUnit,
                                               Event::OtherKilledUnit,  Event::OtherRazedCity,
                                               Event::UnitAttackedCity, Event::UnitAttackedUnit,
                                               Event::UnitCapturedCity, Event::UnitRazedCity,
                                               Event::UnitKilledUnit};
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    // A local copy, so that moving its decode position leaves the event's own packet alone.
    orvek::core::Packet data = event.getData();
    const std::string& bytes = data.getData();
    // The size test also protects the subtraction below: with fewer than 4 bytes, size - 4 would
    // wrap round to a huge unsigned number.
    if (placed.count(event.getType()) == 0 || scene == nullptr || bytes.size() < 4) {
        return false;
    }
    // Reads the last four bytes whatever comes before them: with 10 bytes of data, decoding starts
    // at position 6.
    data.setDecodePosition(static_cast<unsigned int>(bytes.size() - 4));
    unsigned int territory = 0;
    data.decode(territory, 4);
    return data.isGood() && scene->getCullManager().getVisibilitySet().count(territory) != 0;
}

void EventsList::align() {
    if (!currentTurn) {
        return;
    }
    MapHUD* map = hud.getMapHUD();
    // As long as one of these panels is missing the list keeps its size and position; align has to
    // be called again once they exist.
    if (map == nullptr || map->getPlayersPanel() == nullptr || map->getTurnButton() == nullptr ||
        map->getMinimapPanel() == nullptr) {
        return;
    }
    PlayersPanel& players = *map->getPlayersPanel();
    // With a map 768 high, a turn button of 60 and a minimap of 200 this gives 768 - 12 - 60 - 200
    // = 496. A visible players panel of 90 takes 96 more and leaves 400.
    float height = map->getDimension().getY() - 12.0f - map->getTurnButton()->getDimension().getY() -
                   map->getMinimapPanel()->getDimension().getY();
    if (players.isVisible()) {
        height -= players.getDimension().getY() + 6.0f;
    }
    setDimension(Vector(getDimension().getX(), height));
    orvek::gui::List::align(orvek::core::Alignment::TOP_RIGHT);
    if (players.isVisible()) {
        // Must follow the alignment, which sets the y for the top edge. The x it found is kept and
        // the list moves to 6 below the players panel.
        setPosition(Vector(getPosition().getX(), players.getPosition().getY() + players.getDimension().getY() + 6.0f));
    }
}

void EventsList::update(unsigned int elapsed) {
    orvek::gui::List::update(elapsed);
    if (!timer.isRunning()) {
        return;
    }
    timer.update(elapsed);
    const double interval = timer.getInterval();
    const double remaining = timer.getRemainingTime();
    // The blink flag gives the direction: p falls from 1 to 0 while it is false and rises from 0
    // to 1 while it is true. With 250 of 1000 left, p is 0.25 falling or 0.75 rising, and the
    // blend below is 0.55 or 0.85; the icon thus stays between 0.4 and 1.
    const double p = blink ? (interval - remaining) / interval : remaining / interval;
    const double blend = p * 0.6 + 0.4;
    // Flipping the direction at the end of the interval joins the two halves without a jump, since
    // one ends at the value where the other begins.
    if (timer.isTriggered()) {
        blink = !blink;
        timer.reset();
    }
    const orvek::gui::Component* focus = getGUI().getFocus();
    for (orvek::gui::AbstractListItem* item : getItems()) {
        if (!item->isVisible()) {
            item->setBlendDuration(0);
            item->setBlendFactor(-1.0);
        }
        if (auto* line = dynamic_cast<EventListItem*>(item)) {
            // Repeated here because the labels can be laid out anew without a call of the line's
            // setDimension.
            line->refreshBacking();
        }
        // The focused line's icon is left out of the pulse and keeps the blend it has.
        if (item == focus) {
            continue;
        }
        if (auto* line = dynamic_cast<orvek::gui::ListItem*>(item)) {
            if (orvek::gui::Label* icon = line->getRightLabel()) {
                icon->setBlendFactor(blend);
            }
        }
    }
}

bool EventsList::isControlHeld() const {
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    return keyboard.isKeyActive(orvek::input::Key::LEFT_CONTROL) ||
           keyboard.isKeyActive(orvek::input::Key::RIGHT_CONTROL);
}

// The ID comes from event data and may match no territory. In that case, or without a scene, the
// camera stays where it is.
void EventsList::focusOn(unsigned int territoryID) {
    tarsune::world::World& world = hud.getScreen().getWorld();
    tarsune::world::Territory* territory = world.getTerritoryManager().contains(territoryID);
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (territory != nullptr && scene != nullptr) {
        scene->getCameraManager().setFocusTarget(territory->getPosition(), false);
    }
}

void EventsList::handle(Event& event) {
    tarsune::world::World& world = hud.getScreen().getWorld();
    orvek::core::Packet data = event.getData();
    // Decoding below relies on starting at the first byte; the branches then read their fields in
    // the order in which they are stored.
    data.resetDecodePosition();
    const std::vector<std::string>& texts = event.getStrings();
    // Reads the next four bytes from the current position. After a two-byte ID has been decoded
    // that means offset 2, so it must be called after the ID and not before.
    auto readTerritory = [&data](unsigned int& id) {
        data.decode(id, 4);
        return data.isGood();
    };
    // A missing configuration or a missing setting counts as switched off.
    auto discoveryHelp = [this]() {
        orvek::core::Core* core = getCore();
        orvek::core::ConfigManager* config = core != nullptr ? core->getConfigManager() : nullptr;
        return config != nullptr && config->contains("DiscoveryHelp") != nullptr && config->getBool("DiscoveryHelp");
    };
    auto showPanel = [](orvek::gui::Panel* panel) {
        if (panel != nullptr) {
            panel->setVisible(true, true);
            panel->bringToFront();
        }
    };
    unsigned int territory = 0;
    try {
        switch (event.getType()) {
        case Event::BuildingDismantled:
        case Event::BuildingProductionComplete:
        case Event::CityGrown:
        case Event::UnitCapturedCity: {
            unsigned int cityID = 0;
            data.decode(cityID, 2);
            tarsune::world::City* city = data.isGood() ? world.getCityManager().contains(cityID) : nullptr;
            // The city may no longer exist when the line is chosen. The camera then goes to the
            // territory stored behind the city's ID.
            if (city != nullptr) {
                hud.enterCity(*city);
            } else if (readTerritory(territory)) {
                focusOn(territory);
            }
            break;
        }
        case Event::CityAttackedByUnit:
        case Event::CityCapturedByPlayer:
        case Event::CityDamagedByOther:
        case Event::CityRazedByOther:
        case Event::CityRazedByUnit:
        case Event::EnemyDetected:
        case Event::ImprovementLost:
        case Event::OtherDamagedCity:
        case Event::UnitDisbanded:
        case Event::UnitRazedCity:
            // For these types the data begins with the territory's ID, with no other ID to read
            // first.
            if (readTerritory(territory)) {
                focusOn(territory);
            }
            break;
        case Event::FeatureDiscovered:
        case Event::LifeformDiscovered:
            if (readTerritory(territory)) {
                focusOn(territory);
            }
            // The camera has already moved by now, so a lookup that throws costs only the
            // compendium page: the catch below logs it and the line is still removed in
            // current-turn mode.
            if (!texts.empty() && discoveryHelp()) {
                // The discovery is looked up first: an unknown name opens nothing.
                if (event.getType() == Event::FeatureDiscovered) {
                    world.getFeatureManager().get(texts[0]);
                } else {
                    world.getUnitTypeManager().get(texts[0]);
                }
                if (CompendiumPanel* compendium = hud.getCompendiumPanel()) {
                    compendium->selectEntry(event.getType() == Event::FeatureDiscovered ? "Features" : "Units",
                                            texts[0]);
                }
            }
            break;
        case Event::OperationProductionComplete: {
            unsigned int operationID = 0;
            data.decode(operationID, 2);
            tarsune::world::Operation* operation =
                data.isGood() ? world.getOperationManager().contains(operationID) : nullptr;
            // An operation that is gone, has no type or cannot be deployed is not selected, and
            // there is no move of the camera instead.
            if (operation != nullptr && operation->hasType() && operation->getType().isDeployable() &&
                hud.getMapHUD() != nullptr) {
                hud.getMapHUD()->setSelection(operation);
            }
            break;
        }
        case Event::OtherDamagedUnit:
        case Event::OtherKilledUnit:
        case Event::UnitAttackedByUnit:
        case Event::UnitAttackedUnit:
        case Event::UnitDamagedByOther:
        case Event::UnitKilledByOther:
        case Event::UnitKilledByUnit:
        case Event::UnitKilledUnit:
        case Event::UnitProductionComplete: {
            // The two-byte ID is followed by the territory, which is used when the unit is gone or
            // fails the name test. If unit 17 was destroyed and the number now belongs to a unit
            // of another name, the camera goes to the place of the event.
            unsigned int unitID = 0;
            data.decode(unitID, 2);
            tarsune::world::Unit* unit = data.isGood() ? world.getUnitManager().contains(unitID) : nullptr;
            // The ID may name another unit by now: only the same name is the same unit.
            if (unit != nullptr && texts.size() > 1 &&
                (unit->getEventName() == texts[1] || unit->getName() == texts[1]) && hud.getMapHUD() != nullptr) {
                hud.getMapHUD()->setSelection(unit, true, true);
            } else if (readTerritory(territory)) {
                focusOn(territory);
            }
            break;
        }
        case Event::ResearchComplete:
            showPanel(hud.getResearchPanel());
            break;
        case Event::AllianceEntered:
        case Event::AllianceTerminated:
        case Event::NonAggressionEntered:
        case Event::NonAggressionTerminated:
        case Event::PeaceEntered:
        case Event::WarEntered:
            showPanel(hud.getDiplomacyPanel());
            break;
        default:
            break;
        }
    } catch (const orvek::core::Exception& exception) {
        ORVEK_WARNING(std::string("An event line could not be followed: ") + exception.what());
    }
    // Runs after the try block, so a line whose event could not be followed is removed too. With
    // Control held the whole list is emptied instead.
    if (currentTurn) {
        if (isControlHeld()) {
            clearItems();
        } else if (getSelectedItemID() >= 0) {
            removeItem(static_cast<unsigned int>(getSelectedItemID()));
        }
    }
}

void EventsList::refresh() {
    clearItems();
    tarsune::world::World& world = hud.getScreen().getWorld();
    const std::vector<Event*>& events = world.getEventManager().getItems();
    // A turn's heading stands before its first line; a turn whose events give
    // no line gets none, and every turn (the first one too) gets its own.
    std::optional<unsigned int> headed;
    // The manager's events are walked from the back. Headings come out once per turn as long as
    // the events of one turn stand next to each other.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        Event* event = *it;
        if (event == nullptr || !isElegible(*event)) {
            continue;
        }
        const unsigned int turn = event->getTurn();
        // An empty optional differs from any number, so even a first turn numbered 0 gets a
        // heading.
        const bool heading = headed != turn;
        if (heading) {
            // The empty name marks a line without an event; onMessage ignores it when it is
            // chosen.
            auto ownedLine = getFactory().createListItem(
                "",
                orvek::video::Text("<style name='Heading'/>" +
                                   tarsune::world::WorldParameters::getDate(world.getLanguageManager(), turn)),
                orvek::video::Text(""), orvek::video::Text(""));
            orvek::gui::ListItem* line = ownedLine.get();
            line->getCenterLabel()->setAlignment(orvek::core::Alignment::CENTER);
            addItem(std::move(ownedLine), true);
        }
        // Counted after the heading was added, so the heading's index is before - 1. With three
        // lines in the list the heading makes it four; if the count is still 4 after add, item 3
        // is removed.
        const unsigned int before = getItemCount();
        add(*event);
        if (!heading) {
            continue;
        }
        // The count is compared because add also returns true for an event dropped without a line.
        // The turn is then left unmarked, so its next event tries a heading again.
        if (getItemCount() == before) {
            removeItem(before - 1);
        } else {
            headed = turn;
        }
    }
}

void EventsList::onMessage(const orvek::core::Message& message) {
    orvek::gui::List::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (sender == this) {
        if (message == orvek::gui::MessageType::SELECTED) {
            orvek::gui::AbstractListItem* item = getSelectedItem();
            // Turn headings have no name and no event, so choosing one ends here.
            if (item == nullptr || item->getName().empty()) {
                return;
            }
            unsigned int id = 0;
            try {
                id = orvek::core::toUnsignedInt(item->getName());
            } catch (const orvek::core::Exception&) {
                return;
            }
            // The lookup goes by ID because the event may have been deleted since its line was
            // made. When it is found, handle also takes care of removing the line, so this branch
            // does not.
            if (Event* event = world.getEventManager().contains(id)) {
                handle(*event);
            } else if (currentTurn) {
                // The event is gone: the line goes with it.
                removeItem(static_cast<unsigned int>(getSelectedItemID()));
            }
        } else if (message == orvek::gui::MessageType::VALUE_CHANGED && currentTurn) {
            // This message dismisses a line without acting on its event: just the handled line, or
            // the whole list with Control held.
            if (isControlHeld()) {
                clearItems();
            } else if (getHandledItemID() >= 0) {
                removeItem(static_cast<unsigned int>(getHandledItemID()));
            }
        }
        return;
    }
    MapHUD* map = hud.getMapHUD();
    // The list hangs below the players panel, so its height and position are worked out again when
    // that panel is shown or hidden.
    if (currentTurn && map != nullptr && map->getPlayersPanel() != nullptr && sender == map->getPlayersPanel()) {
        if (message == orvek::gui::MessageType::HIDDEN || message == orvek::gui::MessageType::SHOWN) {
            align();
        }
        return;
    }
    if (sender == &world) {
        switch (message.getType()) {
        case WorldMessage::EVENT_CREATED:
            // The message carries the event as an untyped pointer; a null one is skipped. add then
            // decides whether the event belongs in this list.
            if (auto* event = static_cast<Event*>(message.getData())) {
                add(*event);
            }
            break;
        case WorldMessage::PROCESSING_STARTED:
            if (currentTurn) {
                clearItems();
            }
            break;
        // Cleared in either mode, since the lines name events of a world that is going away.
        case WorldMessage::WORLD_DESTROYED:
            clearItems();
            break;
        default:
            break;
        }
    }
}

} // namespace tarsune::client::gui::world::map
