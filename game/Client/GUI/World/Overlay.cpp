/*
 * Keeps a table of widgets per kind of world entity and shows those the camera can see. World
 * messages create, refresh and delete the widgets, while the scene delegate's activation drives
 * refresh(), which empties the five layers, refills them from the cull sets and then shifts
 * widgets that would cover each other. Yield widgets have a second switch: the layer's visibility
 * flag, set by Ctrl+Y, by the map HUD's selection or by a caller that passes a city. The tables
 * outlast each refill, so a widget out of view keeps its state.
 */
#include "game/Client/GUI/World/Overlay.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Input/Mouse.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Overlay/CityOverlay.h"
#include "game/Client/GUI/World/Overlay/FeatureOverlay.h"
#include "game/Client/GUI/World/Overlay/FloatingOverlay.h"
#include "game/Client/GUI/World/Overlay/UnitOverlay.h"
#include "game/Client/GUI/World/Overlay/YieldOverlay.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/Unit/UnitGroup.h"
#include "game/Client/Scene/Unit/UnitView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/ByID.h"

namespace tarsune::client::gui::world {

using orvek::input::Key;

namespace {

using orvek::core::Vector;
using tarsune::world::City;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;


// Unlinks the overlay from its layer, deletes it and empties its slot.
template <typename T>
void removeOverlay(orvek::core::EntityManager<T>& table, orvek::gui::Container& layer, unsigned int id) {
    T* overlay = table.contains(id);
    if (overlay == nullptr) {
        return;
    }
    // An overlay hangs in the layer only while the last refill included it. When it does, the link
    // has to go before the deletion, or the layer would keep a pointer to a dead child.
    if (overlay->getParent() == &layer) {
        layer.removeChild(overlay);
    }
    table.remove(id, true);
}

} // namespace

Overlay::OverlayEntity::OverlayEntity(WorldHUD& hud, unsigned int id)
    : orvek::gui::ContentContainer(hud.getGUI(), Vector(), Vector(),
                                   orvek::core::Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), nullptr),
      orvek::core::Entity(id),
      hud(hud) {
    setHandleSelf(false);
}

bool Overlay::OverlayEntity::groundPoint(const Territory& territory, Vector& point) const {
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (scene == nullptr) {
        return false;
    }
    orvek::scene::Container* node = scene->getTerritoryNode(territory.getID());
    const Vector& centre = territory.getPosition();
    // The difference between the lifted and the plain centre is the terrain's offset alone, so it
    // can be added to the node's position wherever that map copy stands. With the centre at (10,
    // 20, 0), the lifted point at (10, 20, 3) and the node at (110, 20, 0), the result is (110,
    // 20, 3). Without a node the centre itself is the base.
    const Vector lifted = scene->getTopography().getClampedPositionByPosition(centre);
    point = (node != nullptr ? node->getPosition() : centre) + (lifted - centre);
    // The point goes on to a projection, where W = 1 marks a position and not a direction.
    point.setW(1.0f);
    return true;
}

bool Overlay::OverlayEntity::project(const Vector& point, Vector& screen) const {
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (scene == nullptr) {
        return false;
    }
    screen = scene->getCamera().project(point);
    return true;
}

bool Overlay::OverlayEntity::unitPoint(const Unit& unit, Vector& point) const {
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    // A unit needs both a territory and a unit group in the scene to have a point; callers must
    // check the result, since the point is left untouched on failure.
    if (scene == nullptr || unit.getTerritory() == nullptr) {
        return false;
    }
    const tarsune::client::scene::unit::UnitGroup* group = scene->getUnitView().getUnitGroup(unit.getID());
    if (group == nullptr) {
        return false;
    }
    orvek::scene::Container* node = scene->getTerritoryNode(unit.getTerritory()->getID());
    // The group's position is relative to its map copy, so the territory node's position is added;
    // without a node the offset is zero.
    point = group->getTransformedPosition() + (node != nullptr ? node->getPosition() : Vector());
    point.setW(1.0f);
    return true;
}

void Overlay::OverlayEntity::centreOn(const Vector& point) {
    Vector screen;
    if (!project(point, screen)) {
        return;
    }
    const Vector& dimension = getDimension();
    // The position is the top left corner, hence half the size is taken off: a widget 100 wide
    // projected at x = 400 starts at 350. The projected Z is kept, and X and Y are rounded to
    // whole pixels.
    Vector position(screen.getX() - dimension.getX() * 0.5f, screen.getY() - dimension.getY() * 0.5f,
                    screen.getZ());
    setPosition(position.roundComponents());
}

Overlay::Overlay(WorldHUD& hud)
    : orvek::gui::Container(hud.getGUI(), Vector(), Vector()),
      cityLayer(nullptr),
      floatingLayer(nullptr),
      featureLayer(nullptr),
      hud(hud),
      yieldLayer(nullptr),
      unitLayer(nullptr) {
    orvek::gui::GUIFactory& factory = getFactory();
    yieldLayer = addChild(factory.createContainer(Vector(), Vector()));
    yieldLayer->setBlendFactor(0.0);
    yieldLayer->setVisible(false, false);
    featureLayer = addChild(factory.createContainer(Vector(), Vector()));
    featureLayer->setInteractive(false);
    cityLayer = addChild(factory.createContainer(Vector(), Vector()));
    unitLayer = addChild(factory.createContainer(Vector(), Vector()));
    unitLayer->setInteractive(false);
    unitLayer->setBlendFactor(1.0);
    floatingLayer = addChild(factory.createContainer(Vector(), Vector()));
    floatingLayer->setInteractive(false);

    // The three senders that onMessage() tells apart. The delegate and the map HUD may be null
    // here, and nothing in this class subscribes to them later, so they have to exist before the
    // overlay is built for their messages to arrive.
    if (orvek::gui::Delegate* delegate = hud.getScreen().getSceneDelegate()) {
        delegate->addReceiver(this);
    }
    if (map::MapHUD* mapHUD = hud.getMapHUD()) {
        mapHUD->addReceiver(this);
    }
    hud.getScreen().getWorld().addReceiver(this);
}

Overlay::~Overlay() {
    // The messengers' links are undone by the base. The layers only borrow the overlays the tables own.
    unitLayer->clearChildren();
    cityLayer->clearChildren();
    featureLayer->clearChildren();
    yieldLayer->clearChildren();
    floatingLayer->clearChildren();
    // The tables are emptied only after the layers, so that no layer still points at a deleted
    // overlay when the base class destroys it.
    unitOverlays.deleteAll(true);
    yieldOverlays.deleteAll(true);
    featureOverlays.deleteAll(true);
    floatingOverlays.deleteAll(true);
    cityOverlays.deleteAll(true);
}

bool Overlay::handle() {
    // The map's banners and labels scroll nothing: the wheel over them goes
    // on to the map's zoom, wherever a click raised the layer.
    if (getInput().getMouse()->isWheelScroll()) {
        return false;
    }
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    auto control = [&keyboard](int key) {
        return keyboard.isKeysPress(key, Key::LEFT_CONTROL) || keyboard.isKeysPress(key, Key::RIGHT_CONTROL);
    };
    // Both shortcuts flip the layer's current state and return true before the base class runs, so
    // the child widgets do not handle this pass.
    if (control(Key::Y)) {
        setYieldOverlaysVisible(!yieldLayer->isVisible());
        return true;
    }
    if (control(Key::U)) {
        setUnitOverlaysVisible(!unitLayer->isVisible());
        return true;
    }
    return orvek::gui::Container::handle();
}

void Overlay::onMessage(const orvek::core::Message& message) {
    orvek::gui::Container::onMessage(message);
    orvek::core::Messenger* sender = message.getSender();
    WorldScreen& screen = hud.getScreen();
    // The null check matters because the delegate and the map HUD can be null themselves: a
    // message without a sender would otherwise match them. The casts compare both sides as the
    // same Messenger base, whose address may differ from that of the whole object.
    if (sender != nullptr && sender == static_cast<orvek::core::Messenger*>(screen.getSceneDelegate())) {
        tarsune::client::scene::WorldScene* scene = screen.getScene();
        if (message.getType() == orvek::gui::MessageType::ACTIVATED && scene != nullptr && scene->isVisible()) {
            refresh();
        }
        return;
    }
    map::MapHUD* mapHUD = hud.getMapHUD();
    if (sender != nullptr && sender == static_cast<orvek::core::Messenger*>(mapHUD)) {
        if (message.getType() == orvek::gui::MessageType::ACTIVATED) {
            // A null selection is passed on as it is and hides the yields.
            refreshYieldOverlays(mapHUD->getSelectedUnit());
        }
        return;
    }
    if (sender == static_cast<orvek::core::Messenger*>(&screen.getWorld())) {
        onWorldMessage(message);
    }
}

void Overlay::onWorldMessage(const orvek::core::Message& message) {
    void* data = message.getData();
    if (data == nullptr) {
        return;
    }
    // The data pointer carries no type of its own. The message type alone decides the cast, so
    // each case has to name the class that the world sends with that message.
    switch (message.getType()) {
    case WorldMessage::CITY_CREATED: {
        City& city = *static_cast<City*>(data);
        if (cityOverlays.contains(city.getID()) == nullptr) {
            auto ownedOverlay = std::make_unique<CityOverlay>(hud, city);
            auto* overlay = ownedOverlay.get();
            // A native player's city gets an overlay too, but a hidden one, which
            // getShownCityBanners() then leaves out, so it pushes no other widget aside. A city
            // without an owner is shown.
            overlay->setVisible(city.getPlayer() == nullptr || !city.getPlayer()->isNative(), true);
            cityLayer->addChild(std::move(ownedOverlay));
            cityOverlays.add(overlay);
        }
        if (city.getPlayer() != nullptr) {
            refreshCityOverlays(*city.getPlayer());
        }
        break;
    }
    case WorldMessage::CITY_CHANGED: {
        City& city = *static_cast<City*>(data);
        if (city.getPlayer() != nullptr) {
            refreshCityOverlays(*city.getPlayer());
        }
        break;
    }
    case WorldMessage::CITY_REMOVED: {
        City& city = *static_cast<City*>(data);
        // The overlay goes before the owner's cities are refreshed. Should the world still list
        // this city, the refresh finds no overlay for it and passes over it.
        removeOverlay(cityOverlays, *cityLayer, city.getID());
        if (city.getPlayer() != nullptr) {
            refreshCityOverlays(*city.getPlayer());
        }
        break;
    }
    case WorldMessage::PLAYER_CHANGED:
        refreshCityOverlays(*static_cast<tarsune::world::Player*>(data));
        break;
    case WorldMessage::TERRITORY_CREATED: {
        Territory& territory = *static_cast<Territory*>(data);
        // The new overlays go into the tables only. They reach a layer in refresh(), once the
        // territory is in the cull set and explored. The lookup keeps a repeated message from
        // making a second overlay for the same ID.
        if (yieldOverlays.contains(territory.getID()) == nullptr) {
            yieldOverlays.add(new YieldOverlay(hud, territory));
        }
        if (featureOverlays.contains(territory.getID()) == nullptr) {
            featureOverlays.add(new FeatureOverlay(hud, territory));
        }
        break;
    }
    case WorldMessage::TERRITORY_CHANGED:
        // Only the feature overlay follows this message; yield overlays are rebuilt when they are
        // shown.
        if (FeatureOverlay* overlay = featureOverlays.contains(static_cast<Territory*>(data)->getID())) {
            overlay->refresh();
        }
        break;
    case WorldMessage::TERRITORY_REMOVED: {
        const unsigned int id = static_cast<Territory*>(data)->getID();
        removeOverlay(yieldOverlays, *yieldLayer, id);
        removeOverlay(featureOverlays, *featureLayer, id);
        break;
    }
    case WorldMessage::UNIT_CREATED: {
        Unit& unit = *static_cast<Unit*>(data);
        if (unitOverlays.contains(unit.getID()) == nullptr) {
            unitOverlays.add(new UnitOverlay(hud, unit));
        }
        if (floatingOverlays.contains(unit.getID()) == nullptr) {
            floatingOverlays.add(new FloatingOverlay(hud, unit));
        }
        break;
    }
    case WorldMessage::UNIT_CHANGED: {
        const Unit& unit = *static_cast<Unit*>(data);
        // Changes without floating notices, and changes to a unit aboard a transport, raise
        // nothing over the map.
        if (!unit.hasOverlayFloatingChanges() || unit.getTransport() != nullptr) {
            break;
        }
        FloatingOverlay* overlay = floatingOverlays.contains(unit.getID());
        if (overlay == nullptr) {
            break;
        }
        const double change = unit.getPower() - unit.getOldPower();
        // The change is signed: power falling from 10 to 7.5 adds an entry of -2.5. A step below
        // 0.01 either way, such as 3.0 to 3.005, adds none.
        if (change >= 0.01 || change <= -0.01) {
            overlay->addDamageEntry(change);
        }
        // Signed, so that a rank that fell adds nothing instead of a huge gain.
        const long long ranks = static_cast<long long>(unit.getRank()) - static_cast<long long>(unit.getOldRank());
        if (ranks > 0) {
            overlay->addExperienceEntry(static_cast<unsigned int>(ranks));
        }
        break;
    }
    case WorldMessage::UNIT_REMOVED: {
        const unsigned int id = static_cast<Unit*>(data)->getID();
        removeOverlay(unitOverlays, *unitLayer, id);
        removeOverlay(floatingOverlays, *floatingLayer, id);
        break;
    }
    default:
        break;
    }
}

void Overlay::refresh() {
    // Every refill starts from empty layers, so an overlay whose entity left the view drops out
    // without being deleted. The early return below therefore also leaves the map without overlays
    // when there is no controller or scene.
    yieldLayer->clearChildren();
    featureLayer->clearChildren();
    cityLayer->clearChildren();
    unitLayer->clearChildren();
    floatingLayer->clearChildren();
    tarsune::world::World& world = hud.getScreen().getWorld();
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    if (!world.hasController() || scene == nullptr) {
        return;
    }
    const tarsune::world::Player& controller = world.getController();
    const tarsune::client::scene::CullManager& cull = scene->getCullManager();
    for (unsigned int id : cull.getVisibilitySet()) {
        Territory* territory = world.getTerritoryManager().contains(id);
        // The cull set knows only what the camera sees. This test keeps the yields, features and
        // city banners of territory that the controller has not explored off the screen.
        if (territory == nullptr || !controller.hasExploredTerritory(*territory)) {
            continue;
        }
        if (YieldOverlay* overlay = yieldOverlays.contains(id)) {
            overlay->refreshPosition();
            yieldLayer->addChild(overlay);
        }
        if (FeatureOverlay* overlay = featureOverlays.contains(id)) {
            overlay->refreshPosition();
            featureLayer->addChild(overlay);
        }
        if (CityOverlay* overlay = cityOverlays.contains(territory->getCityID())) {
            overlay->refreshPosition();
            cityLayer->addChild(overlay);
        }
    }
    // This has to wait until the loop has placed every banner and badge, because it compares their
    // final positions. Since refreshPosition() puts each overlay back over its entity first, the
    // shifts start afresh on every refill and do not add up.
    keepYieldsClearOfCityBanners();
    for (unsigned int id : cull.getVisibleUnits()) {
        const Unit* unit = world.getUnitManager().contains(id);
        if (unit == nullptr) {
            continue;
        }
        UnitOverlay* overlay = unitOverlays.contains(id);
        // Unit banners are rebuilt on every refill, so they need no message when a unit changes;
        // the changed message feeds only the floating notices.
        if (overlay != nullptr && unit->hasOverlayState() && unit->getTerritory() != nullptr) {
            overlay->refresh();
            overlay->refreshPosition();
            unitLayer->addChild(overlay);
        }
        if (FloatingOverlay* floating = floatingOverlays.contains(id)) {
            floating->refreshPosition();
            floatingLayer->addChild(floating);
        }
    }
    // Runs last because the badges, already moved off the city banners, are obstacles for the unit
    // banners in turn.
    keepUnitsClearOfCityBanners();
}

void Overlay::keepYieldsClearOfCityBanners() {
    if (!yieldLayer->isVisible()) {
        return;
    }
    // City banners stay where they are and badges are not tested against each other, so one list
    // serves the whole loop.
    const std::vector<const orvek::gui::Component*> banners = getShownCityBanners();
    for (orvek::gui::Component* child : yieldLayer->getChildren()) {
        auto* overlay = dynamic_cast<YieldOverlay*>(child);
        orvek::gui::Component* shown = overlay != nullptr ? overlay->getShownPart() : nullptr;
        if (shown != nullptr) {
            // The shown part is what gets measured, but the whole overlay is what moves, so the
            // part keeps its place inside it.
            moveClearOf(*overlay, *shown, banners);
        }
    }
}

void Overlay::keepUnitsClearOfCityBanners() {
    if (!unitLayer->isVisible()) {
        return;
    }
    // The city's banner, and the yield badges around it while they show
    // (in the city screen, for a colonist, with Ctrl+Y): a unit's banner
    // covers neither.
    std::vector<const orvek::gui::Component*> covered = getShownCityBanners();
    if (yieldLayer->isVisible()) {
        for (orvek::gui::Component* child : yieldLayer->getChildren()) {
            auto* overlay = dynamic_cast<YieldOverlay*>(child);
            orvek::gui::Component* shown = overlay != nullptr && overlay->isVisible() ? overlay->getShownPart() : nullptr;
            if (shown != nullptr) {
                covered.push_back(shown);
            }
        }
    }
    // A banner moved away is in the way of the next, so that two banners
    // moved off the same badge do not come to lie on each other.
    for (orvek::gui::Component* child : unitLayer->getChildren()) {
        // The child is tested before it joins the list, so it never meets itself there. The order
        // of the layer decides who gives way: an earlier banner takes the nearest free place and a
        // later one has to avoid it. Banners that did not move are not added.
        if (child->isVisible() && moveClearOf(*child, *child, covered)) {
            covered.push_back(child);
        }
    }
}

std::vector<const orvek::gui::Component*> Overlay::getShownCityBanners() const {
    std::vector<const orvek::gui::Component*> banners;
    for (const orvek::gui::Component* banner : cityLayer->getChildren()) {
        if (banner->isVisible()) {
            banners.push_back(banner);
        }
    }
    return banners;
}

bool Overlay::moveClearOf(orvek::gui::Component& overlay, const orvek::gui::Component& part,
                          const std::vector<const orvek::gui::Component*>& others) {
    // Between a moved overlay and what it clears.
    constexpr float GAP = 2.0f;
    // Parts and obstacles can have different parents, so they are compared in absolute
    // coordinates.
    const Vector at = part.getAbsolutePosition();
    const Vector size = part.getStoredDimension();
    // What stands in the part's column, as its top and bottom.
    std::vector<std::pair<float, float>> column;
    for (const orvek::gui::Component* other : others) {
        const Vector from = other->getAbsolutePosition();
        const Vector extent = other->getStoredDimension();
        // Both tests are strict, so edges that only touch do not count: a part from x = 100 to 140
        // ignores an obstacle that starts at 140. Movement is vertical only, so what lies outside
        // this column can never be in the way.
        if (at.getX() < from.getX() + extent.getX() && from.getX() < at.getX() + size.getX()) {
            column.emplace_back(from.getY(), from.getY() + extent.getY());
        }
    }
    const auto isFree = [&](float top) {
        return std::none_of(column.begin(), column.end(), [&](const std::pair<float, float>& other) {
            return top < other.second && other.first < top + size.getY();
        });
    };
    // An empty column counts as free as well, so a part with nothing above or below it stays put.
    if (isFree(at.getY())) {
        return false;
    }
    // The nearest place in the column where the part lies on nothing: just
    // above or just below one of them.
    float best = at.getY();
    // A shift is never negative, so -1 stands for no place found yet. The loop always finds one,
    // because the spot above the topmost obstacle of the column is free.
    float bestShift = -1.0f;
    for (const std::pair<float, float>& other : column) {
        // For a part at 100 with height 20 and an obstacle from 90 to 120, the places are 90 - 2 -
        // 20 = 68, a shift of 32, and 120 + 2 = 122, a shift of 22, so 122 wins. A place that
        // lands on another obstacle is dropped by isFree(). On a tie the place tried first stays.
        for (const float top : {other.first - GAP - size.getY(), other.second + GAP}) {
            const float shift = std::abs(top - at.getY());
            if ((bestShift < 0.0f || shift < bestShift) && isFree(top)) {
                best = top;
                bestShift = shift;
            }
        }
    }
    // Only the difference is applied, 22 in the case above, because the overlay's own position is
    // relative to its parent while the search ran in absolute coordinates.
    overlay.setPosition(overlay.getPosition() + Vector(0.0f, best - at.getY()));
    return true;
}

void Overlay::refreshCityOverlays(const tarsune::world::Player& player) {
    tarsune::world::World& world = hud.getScreen().getWorld();
    for (City* city : world.getCityManager().getItems()) {
        // The owner is matched by address, so the argument has to be the world's own player
        // object; a copy would match no city.
        if (city == nullptr || city->getPlayer() != &player) {
            continue;
        }
        if (CityOverlay* overlay = cityOverlays.contains(city->getID())) {
            overlay->refresh();
        }
    }
}

template <typename Territories>
void Overlay::showYieldOverlays(const Territories& territories, const City* city) {
    for (const Territory* territory : territories) {
        YieldOverlay* overlay = yieldOverlays.contains(territory->getID());
        if (overlay == nullptr) {
            ORVEK_WARNING("The territory " + std::to_string(territory->getID()) + " has no yield overlay.");
            continue;
        }
        // The contents are rebuilt for the given city, or for none when it is null, before the
        // overlay is shown, so no outdated yields appear.
        overlay->refresh(city);
        overlay->setVisible(true, true);
    }
}

void Overlay::refreshYieldOverlays(const City& city) {
    // Hiding everything first clears the badges of an earlier city or unit that are not part of
    // the new set. If the layer is hidden already, the call returns at once.
    setYieldOverlaysVisible(false);
    // The layer is switched on directly, because setYieldOverlaysVisible(true) would refresh and
    // show the overlay of every territory.
    yieldLayer->setVisible(true, true);
    // Controlled territories that border each other are also each other's neighbours; the set
    // keeps each one once, so its overlay is rebuilt once.
    std::set<const Territory*, tarsune::world::LessByID> territories;
    for (const Territory* territory : city.getControlledTerritories()) {
        territories.insert(territory);
        for (const Territory* neighbour : territory->getNeighbors()) {
            territories.insert(neighbour);
        }
    }
    showYieldOverlays(territories, &city);
}

void Overlay::refreshYieldOverlays(const Unit* unit) {
    // Hiding comes before the checks, so each early return leaves no yields on the map. It also
    // ends a view that the player opened with Ctrl+Y.
    setYieldOverlaysVisible(false);
    map::MapHUD* mapHUD = hud.getMapHUD();
    const Unit* selected = mapHUD != nullptr ? mapHUD->getSelectedUnit() : nullptr;
    // The argument only says where to show yields. Whether to show them is decided by the type of
    // the unit selected in the map HUD, so without a selection nothing appears, even for a valid
    // unit.
    if (unit == nullptr || unit->getTerritory() == nullptr || selected == nullptr || selected->getType() == nullptr ||
        !selected->getType()->hasShowYieldOverlay()) {
        return;
    }
    yieldLayer->setVisible(true, true);
    std::set<const Territory*, tarsune::world::LessByID> territories;
    territories.insert(unit->getTerritory());
    for (const Territory* territory : unit->getTerritory()->getNeighborsNearby()) {
        territories.insert(territory);
    }
    showYieldOverlays(territories, nullptr);
}

void Overlay::setYieldOverlaysVisible(bool visible) {
    // The layer's flag stands for the state of the whole set, so a repeated call skips the walk
    // over all territories.
    if (yieldLayer->isVisible() == visible) {
        return;
    }
    yieldLayer->setVisible(visible, true);
    // Every territory has its yield overlay at its own ID, so walking the
    // territories walks the table in order.
    for (const Territory* territory : hud.getScreen().getWorld().getTerritoryManager().getItems()) {
        YieldOverlay* overlay = territory != nullptr ? yieldOverlays.contains(territory->getID()) : nullptr;
        if (overlay == nullptr) {
            continue;
        }
        // A null city gives the plain view, not tied to any city. Hiding needs no rebuild, as the
        // contents are made anew at the next showing.
        if (visible) {
            overlay->refresh(nullptr);
        }
        overlay->setVisible(visible, true);
    }
}

void Overlay::setUnitOverlaysVisible(bool visible) {
    // refresh() goes on filling this layer while it is hidden, though without moving banners
    // apart, so the next refill after it is shown again puts them right.
    unitLayer->setVisible(visible, true);
}

} // namespace tarsune::client::gui::world
