#include "game/World/Player.h"

#include <algorithm>

#include "engine/Core/Packet.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/UnitManager.h"
#include "game/World/Unit.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/Pathfinder.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

// Map knowledge: what the player has explored, revealed and sighted, and what it has discovered.

std::set<unsigned int> Player::getExploredTerritoriesByID() const {
    std::set<unsigned int> ids;
    for (const Territory* territory : exploredTerritories) {
        ids.insert(territory->getID());
    }
    return ids;
}

std::set<unsigned int> Player::getRevealedTerritoriesByID() const {
    std::set<unsigned int> ids;
    for (const Territory* territory : revealedTerritories) {
        ids.insert(territory->getID());
    }
    return ids;
}

bool Player::hasExploredTerritory(const Territory& territory) const {
    return exploredTerritories.count(const_cast<Territory*>(&territory)) != 0;
}

bool Player::hasSightedTerritory(const Territory& territory) const {
    return sightedTerritories.count(const_cast<Territory*>(&territory)) != 0;
}

void Player::addSightedTerritory(Territory& territory) {
    if (!territory.isBoundary()) {
        sightedTerritories.insert(&territory);
        ++sightedChanges;
    }
}

void Player::addRevealedTerritory(Territory& territory) {
    if (!territory.isBoundary()) {
        revealedTerritories.insert(&territory);
        // Explored at once, as a client reading the revealed set explores
        // it: a human's revealed tiles are dropped before its next sight is
        // built, so they would otherwise never be explored on the server.
        exploredTerritories.insert(&territory);
    }
}

void Player::discoverUnitType(UnitType& unitType, const Territory& territory) {
    if (!unitType.isDiscoverable() || !discoveredUnitTypes.insert(&unitType).second) {
        return;
    }
    if (world.isServer() && !world.isLoading()) {
        orvek::core::Packet data;
        data.encode(static_cast<unsigned int>(territory.getID()), 4);
        world.getEventManager().raise(Event::LifeformDiscovered, static_cast<int>(getID()), {unitType.getName()},
                                      &data);
    }
}

void Player::setExploredTerritoriesByID(const std::set<unsigned int>& ids) {
    SetByID<Territory> result;
    for (unsigned int id : ids) {
        result.insert(&world.getTerritoryManager().get(id));
    }
    exploredTerritories = std::move(result);
    ++exploredResets;
}

void Player::setRevealedTerritoriesByID(const std::set<unsigned int>& ids) {
    SetByID<Territory> result;
    for (unsigned int id : ids) {
        result.insert(&world.getTerritoryManager().get(id));
    }
    revealedTerritories = std::move(result);
    exploredTerritories.insert(revealedTerritories.begin(), revealedTerritories.end());
}

void Player::addExploredTerritories(const SetByID<Territory>& territories) {
    exploredTerritories.insert(territories.begin(), territories.end());
}

void Player::discoverFeature(Feature& feature, const Territory& territory) {
    if (!feature.isDiscoverable() || !discoveredFeatures.insert(&feature).second) {
        return;
    }
    if (world.isServer() && !world.isLoading()) {
        orvek::core::Packet data;
        data.encode(static_cast<unsigned int>(territory.getID()), 4);
        world.getEventManager().raise(Event::FeatureDiscovered, static_cast<int>(getID()), {feature.getName()},
                                      &data);
    }
}

void Player::revealAllTerritories() {
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory != nullptr && !territory->isBoundary()) {
            revealedTerritories.insert(territory);
        }
    }
}

void Player::exploreAllTerritories() {
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory != nullptr && !territory->isBoundary()) {
            exploredTerritories.insert(territory);
        }
    }
}

// Access, sight and routes.

bool Player::canEnterTerritory(const Territory& territory) const {
    const Player* controlling = territory.getControllingPlayer();
    if (controlling == nullptr || controlling == this) {
        return true;
    }
    return diplomacy->hasOpenBordersPartner(*controlling) || diplomacy->hasAlly(*controlling) ||
           diplomacy->hasEnemy(*controlling);
}

void Player::setSightedTerritories() {
    const std::size_t explored = exploredTerritories.size();
    rebuildSight(true);
    // The client learns what its player explored from the server's records.
    if (world.isServer() && humanControlled && !world.isLoading() && exploredTerritories.size() != explored) {
        announceExploredTerritories();
    }
}

void Player::setSightedTerritoriesAsRead() {
    rebuildSight(world.isServer());
}

void Player::announceExploredTerritories() {
    Serializer& serializer = world.getSerializer();
    serializer.setPass(Serializer::Pass::PARTIAL);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
    serializer.setPass(Serializer::Pass::FULL);
}

// The state one sight rebuild's steps share.
struct Player::SightRebuild {
    // The rebuild's number (sightRebuilds) and the map's sight layout it counts for.
    std::uint64_t number = 0;
    std::uint64_t layout = 0;
    // What comes into sight is explored; with exploreAll, everything in
    // view is, as the explored set may have lost tiles since.
    bool explore = false;
    bool exploreAll = false;
    // The tiles counted as a city's, revealed or defeat tiles, and the tiles
    // outside the table (one that a load removed meanwhile).
    std::vector<unsigned int> extras;
    std::vector<Territory*> unmarked;
};

void Player::rebuildSight(bool explore) {
    // What a unit sees follows from its tile, its sight range and the tiles
    // that block sight: each such view is looked through once and kept until
    // the map's sight layout changes. Each tile counts the views, cities'
    // tiles, revealed tiles and defeat that show it, and a rebuild changes
    // only the counts of what moved since the last one, and the sighted set
    // where a count leaves or reaches 0.
    SightRebuild rebuild;
    rebuild.layout = world.getSightLayoutVersion();
    const bool counted = keepSightCounts(rebuild.layout);
    rebuild.number = ++sightRebuilds;
    rebuild.explore = explore;
    // The explored set lost nothing since a rebuild that explored all in
    // view: only what comes into view now is explored.
    rebuild.exploreAll = !counted || !sightExplored || exploredResets != sightExploredResets;
    sightChanged.clear();
    sightToExplore.clear();
    countUnitSight(rebuild);
    countExtraSight(rebuild);
    refreshSightedTerritories(counted);
    if (explore) {
        exploreInSight();
    }
    keepUnmarkedSight(rebuild);
    discoverSightedTerritories();
    if (exploredTerritories.size() == world.getTerritoryManager().getItems().size() &&
        !exploredTerritories.empty()) {
        addEvent(Event::FlavorPlanetFullyExplored);
    }
}

bool Player::keepSightCounts(std::uint64_t layout) {
    const std::size_t tiles = world.getTerritoryManager().getItems().size();
    bool counted = sightCounted && sightCounts.size() == tiles;
    if (layout != sightViewsLayout || sightViews.size() > 8192) {
        sightViews.clear();
        // A tile made or removed meanwhile: nothing kept is walked again.
        if (layout != sightViewsLayout) {
            sightedTerritories.clear();
        }
        sightViewsLayout = layout;
        counted = false;
    }
    if (!counted) {
        sightCounts.assign(tiles, 0);
        sightExtraStamps.assign(tiles, 0);
        sightUnits.clear();
        sightExtras.clear();
        sightExtrasRebuild = ~std::uint64_t{0};
    }
    return counted;
}

void Player::countSight(unsigned int id) {
    if (sightCounts[id]++ == 0) {
        sightChanged.push_back(id);
    }
}

void Player::uncountSight(unsigned int id) {
    if (--sightCounts[id] == 0) {
        sightChanged.push_back(id);
    }
}

const Player::SightView& Player::getSightView(const Unit& unit, std::uint64_t key) {
    auto view = sightViews.find(key);
    if (view == sightViews.end()) {
        SetByID<Territory> sighted;
        SetByID<Territory> explored;
        unit.buildSightedAndExploredTerritories(sighted, explored);
        SightView made;
        for (const Territory* each : sighted) {
            made.sighted.push_back(each->getID());
        }
        for (const Territory* each : explored) {
            made.explored.push_back(each->getID());
        }
        view = sightViews.emplace(key, std::move(made)).first;
    }
    return view->second;
}

void Player::countSightView(const SightView& view, bool explore) {
    for (const unsigned int id : view.sighted) {
        if (id < sightCounts.size()) {
            countSight(id);
        }
    }
    if (explore) {
        sightToExplore.insert(sightToExplore.end(), view.explored.begin(), view.explored.end());
    }
}

void Player::uncountSightView(std::uint64_t key) {
    const auto view = sightViews.find(key);
    if (view == sightViews.end()) {
        return;
    }
    for (const unsigned int id : view->second.sighted) {
        if (id < sightCounts.size()) {
            uncountSight(id);
        }
    }
}

void Player::countUnitSight(const SightRebuild& rebuild) {
    // Each unit's view is counted once for as long as it stands with the
    // same range on the same tile.
    for (Unit* unit : world.getUnitManager().getItems()) {
        if (unit == nullptr || unit->getPlayer() != this || !unit->hasTerritory()) {
            continue;
        }
        const std::uint64_t key =
            (static_cast<std::uint64_t>(unit->getTerritory()->getID()) << 32) | unit->getSight();
        auto [account, made] = sightUnits.try_emplace(unit->getID(), SightAccount{key, rebuild.number});
        if (!made) {
            account->second.rebuild = rebuild.number;
            if (account->second.key == key) {
                if (rebuild.explore && rebuild.exploreAll) {
                    const SightView& view = getSightView(*unit, key);
                    sightToExplore.insert(sightToExplore.end(), view.explored.begin(), view.explored.end());
                }
                continue;
            }
            uncountSightView(account->second.key);
            account->second.key = key;
        }
        countSightView(getSightView(*unit, key), rebuild.explore);
    }
    // The views of units gone or given away.
    for (auto account = sightUnits.begin(); account != sightUnits.end();) {
        if (account->second.rebuild != rebuild.number) {
            uncountSightView(account->second.key);
            account = sightUnits.erase(account);
        } else {
            ++account;
        }
    }
}

void Player::countExtraSight(SightRebuild& rebuild) {
    // A defeated player sees the whole map, the revealed tiles are seen and
    // cities see every neighbour of the tiles they control; each such tile
    // counts once. A territory outside the table (one that a load removed
    // meanwhile) is put in the sets at once, and the next rebuild counts
    // everything anew.
    if (defeated) {
        for (Territory* territory : world.getTerritoryManager().getItems()) {
            if (territory != nullptr && !territory->isBoundary()) {
                countExtraTile(*territory, rebuild);
            }
        }
    }
    for (Territory* territory : revealedTerritories) {
        if (!territory->isBoundary()) {
            countExtraTile(*territory, rebuild);
        }
    }
    refreshSightCityNeighbors(rebuild.layout);
    for (Territory* neighbor : sightCityNeighbors) {
        countExtraTile(*neighbor, rebuild);
    }
    for (const unsigned int id : sightExtras) {
        if (sightExtraStamps[id] != rebuild.number) {
            uncountSight(id);
        }
    }
    sightExtras.swap(rebuild.extras);
    sightExtrasRebuild = rebuild.number;
}

void Player::countExtraTile(Territory& territory, SightRebuild& rebuild) {
    const unsigned int id = territory.getID();
    if (id >= sightCounts.size()) {
        rebuild.unmarked.push_back(&territory);
        return;
    }
    if (sightExtraStamps[id] == rebuild.number) {
        return;
    }
    const bool before = sightExtraStamps[id] == sightExtrasRebuild;
    sightExtraStamps[id] = rebuild.number;
    rebuild.extras.push_back(id);
    if (!before) {
        countSight(id);
    }
    if (rebuild.explore && (!before || rebuild.exploreAll)) {
        sightToExplore.push_back(id);
    }
}

void Player::refreshSightCityNeighbors(std::uint64_t layout) {
    // The cities' neighbours are walked again only when a city, its owner
    // or its tiles changed; a tile met again adds nothing, so each is kept
    // once.
    std::vector<const City*>& cities = sightChangedCities;
    cities.clear();
    for (const City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == this) {
            cities.push_back(city);
        }
    }
    const std::uint64_t cityTiles = world.getCityTilesVersion();
    if (sightCityNeighborsMade && cities == sightCities && sightCityLayout == layout && sightCityTiles == cityTiles) {
        return;
    }
    sightCityNeighbors.clear();
    std::vector<char> met(world.getTerritoryManager().getItems().size(), 0);
    for (const City* city : cities) {
        for (const Territory* each : city->getControlledTerritories()) {
            for (Territory* neighbor : each->getNeighbors()) {
                const unsigned int id = neighbor->getID();
                if (id < met.size()) {
                    if (met[id] != 0) {
                        continue;
                    }
                    met[id] = 1;
                }
                sightCityNeighbors.push_back(neighbor);
            }
        }
    }
    sightCities.swap(cities);
    sightCityLayout = layout;
    sightCityTiles = cityTiles;
    sightCityNeighborsMade = true;
}

void Player::refreshSightedTerritories(bool counted) {
    // The sighted set: the tiles counted, each in place; after a change made
    // from outside the counts, or when everything was counted anew, in one
    // ordered walk.
    const std::vector<Territory*>& table = world.getTerritoryManager().getItems();
    if (!counted || sightedChanges != sightSeenChanges) {
        auto current = sightedTerritories.begin();
        for (std::size_t id = 0; id < sightCounts.size(); ++id) {
            Territory* territory = table[id];
            if (sightCounts[id] == 0 || territory == nullptr) {
                continue;
            }
            while (current != sightedTerritories.end() && (*current)->getID() < id) {
                current = sightedTerritories.erase(current);
            }
            if (current != sightedTerritories.end() && *current == territory) {
                ++current;
            } else {
                sightedTerritories.insert(current, territory);
            }
        }
        sightedTerritories.erase(current, sightedTerritories.end());
        return;
    }
    for (const unsigned int id : sightChanged) {
        if (Territory* territory = table[id]) {
            if (sightCounts[id] != 0) {
                sightedTerritories.insert(territory);
            } else {
                sightedTerritories.erase(territory);
            }
        }
    }
}

void Player::exploreInSight() {
    const std::vector<Territory*>& table = world.getTerritoryManager().getItems();
    std::vector<unsigned int>& toExplore = sightToExplore;
    std::sort(toExplore.begin(), toExplore.end());
    toExplore.erase(std::unique(toExplore.begin(), toExplore.end()), toExplore.end());
    // A few tiles are looked up; many are met in one ordered walk.
    const bool walk = toExplore.size() * 8 > exploredTerritories.size();
    auto known = exploredTerritories.begin();
    for (const unsigned int id : toExplore) {
        Territory* territory = id < table.size() ? table[id] : nullptr;
        if (territory == nullptr) {
            continue;
        }
        if (!walk) {
            exploredTerritories.insert(territory);
            continue;
        }
        while (known != exploredTerritories.end() && (*known)->getID() < id) {
            ++known;
        }
        if (known == exploredTerritories.end() || *known != territory) {
            known = exploredTerritories.insert(known, territory);
        }
        ++known;
    }
}

void Player::keepUnmarkedSight(const SightRebuild& rebuild) {
    SetByID<Territory> unexplored;
    SetByID<Territory>& explored = rebuild.explore ? exploredTerritories : unexplored;
    for (Territory* territory : rebuild.unmarked) {
        sightedTerritories.insert(territory);
        explored.insert(territory);
    }
    sightCounted = rebuild.unmarked.empty();
    sightExplored = rebuild.explore;
    sightExploredResets = exploredResets;
    sightSeenChanges = sightedChanges;
}

void Player::discoverSightedTerritories() {
    // What a human player sees on the server is discovered, in territory ID
    // order so that the events come in the same order on every run.
    if (!world.isServer() || !humanControlled) {
        return;
    }
    for (Territory* territory : sightedTerritories) {
        for (Feature* feature : territory->getFeatures()) {
            discoverFeature(*feature, *territory);
        }
        for (Unit* unit : territory->getUnits()) {
            if (unit->getType() != nullptr) {
                discoverUnitType(const_cast<UnitType&>(*unit->getType()), *territory);
            }
        }
    }
}

Pathfinder& Player::getPathfinder() {
    if (pathfinder == nullptr) {
        auto* made = new Pathfinder(*this);
        // Computer players' routes avoid threatened steps; the field object
        // lives as long as the AI, so the pointer stays valid.
        made->setThreatField(&ai->getThreatAgent().getThreatField());
        made->init();
        pathfinder = made;
    } else if (pathfinder->getNodes().size() != world.getTerritoryManager().getItems().size()) {
        // The territory table grew (a world received or read record by
        // record) or was refilled after the world was emptied.
        pathfinder->init();
    }
    return *pathfinder;
}

void Player::releasePathfinderNodes() {
    if (pathfinder != nullptr) {
        pathfinder->init();
    }
}

// Contacts and troops at the borders.

std::vector<unsigned int> Player::getContactsByID() const {
    std::vector<unsigned int> ids;
    for (const Player* contact : contacts) {
        ids.push_back(contact->getID());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

void Player::setContactsByID(const std::vector<unsigned int>& ids) {
    SetByID<Player> result;
    for (unsigned int id : ids) {
        result.insert(&world.getPlayerManager().get(id));
    }
    contacts = std::move(result);
}

void Player::addContact(Player& other) {
    if (!contacts.insert(&other).second) {
        return;
    }
    world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
    if (world.isServer()) {
        orvek::core::Packet data;
        data.encode(other.getID(), 1);
        world.getEventManager().raise(Event::ContactEstablished, static_cast<int>(getID()), {}, &data);
    }
}

bool Player::hasContactWithAnyHumanFaction() const {
    return std::any_of(contacts.begin(), contacts.end(), [](const Player* contact) { return !contact->isNative(); });
}

void Player::setContacts() {
    // Once every other player is met, nothing in sight adds a contact.
    const auto& players = world.getPlayerManager().getItems();
    if (std::all_of(players.begin(), players.end(), [this](Player* player) {
            return player == nullptr || player == this || contacts.count(player) != 0;
        })) {
        return;
    }
    for (Territory* territory : sightedTerritories) {
        Player* controlling = territory->getControllingPlayer();
        if (controlling != nullptr && controlling != this) {
            addContact(*controlling);
        }
        for (Unit* unit : territory->getUnits()) {
            if (unit->getPlayer() != nullptr && unit->getPlayer() != this) {
                addContact(*unit->getPlayer());
            }
        }
    }
}

bool Player::hasTroopConcentrationsAtBordersOfPlayer(const Player& other) const {
    unsigned int count = 0;
    for (const Unit* unit : world.getUnitManager().getMilitaryUnits(*this)) {
        const Territory* territory = unit->getTerritory();
        if (territory == nullptr || territory->getControllingPlayer() == this) {
            continue;
        }
        for (const Territory* nearby : territory->getNeighborsNearby()) {
            if (nearby->getControllingPlayer() == &other) {
                ++count;
                break;
            }
        }
    }
    return count > 2;
}

} // namespace tarsune::world
