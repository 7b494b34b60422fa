#include "game/World/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Color.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "engine/Core/Logger.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/Advancement.h"
#include "game/World/UnitManager.h"
#include "game/World/Unit.h"
#include "game/World/Attribute.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Pathfinder.h"
#include "game/World/PlayerManager.h"
#include "game/World/RecordContext.h"
#include "game/World/RecordReader.h"
#include "game/World/Serializer.h"
#include "game/World/Sorter.h"
#include "game/World/Statistics.h"
#include "game/World/UnitSpec.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

const unsigned int Player::DIFFICULTY_MAX = 5;
const unsigned int Player::ERA_MAX = 2;
const unsigned int Player::STRATEGIES_MAX = 256;
const unsigned int Player::TAX_RATE_MAX = 20;

namespace {

constexpr unsigned short NO_CITY = 0xFFFF;
constexpr unsigned int NO_TERRITORY = 0xFFFFFFFF;

// Writes the names of a set of definitions, sorted by name.
template <typename Container>
void writeNames(orvek::core::Packet& packet, const Container& items) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto* item : items) {
        names.push_back(item->getName());
    }
    std::sort(names.begin(), names.end());
    packet << static_cast<unsigned short>(names.size());
    for (const std::string& name : names) {
        packet << name;
    }
}

template <typename Manager>
auto readNames(RecordReader& in, const Manager& manager) {
    std::vector<decltype(&manager.get(std::string()))> result;
    const unsigned int count = in.read16();
    for (unsigned int i = 0; i < count; ++i) {
        result.push_back(&manager.get(in.readText()));
    }
    return result;
}

void writeIDs(orvek::core::Packet& packet, const std::set<unsigned int>& ids) {
    packet << static_cast<unsigned short>(ids.size());
    for (unsigned int id : ids) {
        packet << id;
    }
}

// The same for the IDs of a set ordered by ID, written from the set itself.
void writeIDs(orvek::core::Packet& packet, const SetByID<Territory>& territories) {
    packet << static_cast<unsigned short>(territories.size());
    for (const Territory* territory : territories) {
        packet << territory->getID();
    }
}

// A count and that many IDs of the table, in the order read; an ID the table
// will not hold throws, naming the kind.
std::vector<unsigned int> readIDs(RecordReader& in, const RecordContext& context, RecordContext::Kind table,
                                  const char* kind) {
    std::vector<unsigned int> result;
    const unsigned int count = in.read16();
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int id = in.read32();
        if (!context.has(table, id)) {
            ORVEK_THROW(std::string(kind) + " with ID " + orvek::core::toString(id) + " does not exist.");
        }
        result.push_back(id);
    }
    return result;
}

std::set<unsigned int> readTerritoryIDs(RecordReader& in, const RecordContext& context) {
    const std::vector<unsigned int> ids = readIDs(in, context, RecordContext::TERRITORY, "Territory");
    return std::set<unsigned int>(ids.begin(), ids.end());
}

// The definitions of a record as a set in name order.
template <typename T>
SetByName<T> toSet(const std::vector<T*>& items) {
    return SetByName<T>(items.begin(), items.end());
}

} // namespace

Player::Player(World& world, const std::string& name, const std::string& factionName)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      admin(false),
      aiControlled(false),
      credits(20.0),
      defeated(false),
      difficulty(2),
      diplomacy(nullptr),
      eliminated(false),
      era(0),
      faction(nullptr),
      food(10.0),
      foodPenalty(0.0),
      headquarters(nullptr),
      humanControlled(false),
      minerals(10.0),
      mineralsPenalty(0.0),
      name(name),
      pathfinder(nullptr),
      ping(0.0),
      ready(false),
      reportScheduler(nullptr),
      researchLeftOver(0.0),
      researchingTechnology(nullptr),
      startTerritory(nullptr),
      statistics(nullptr),
      taxRate(10),
      travelOnWater(false),
      unitDesignManager(nullptr),
      winner(false),
      world(world),
      ai(nullptr) {
    ai = new ai::AI(*this);
    diplomacy = new Diplomacy(*this);
    reportScheduler = new ReportScheduler(*this);
    statistics = new Statistics(*this);
    setFaction(factionName.empty() ? nullptr : &world.getFactionManager().get(factionName));
    unitDesignManager = new UnitDesignManager(*this, world.getUnitDesignFactory());
}

Player::~Player() {
    delete pathfinder;
    delete unitDesignManager;
    delete statistics;
    delete reportScheduler;
    delete diplomacy;
    delete ai;
}

std::string Player::getName() const {
    return aiControlled ? "AI" : name;
}

std::string Player::getFactionName() const {
    return faction == nullptr ? std::string() : faction->getName();
}

bool Player::isNative() const {
    return faction != nullptr && faction->isNative();
}

void Player::setFaction(const Faction* value) {
    faction = value;
    refreshModifiers();
    refreshProducables();
}

const orvek::core::Color& Player::getColor() const {
    return faction == nullptr ? orvek::core::Color::WHITE : faction->getColor();
}

bool Player::isController() const {
    return world.hasController() && &world.getController() == this;
}

const orvek::core::Color& Player::getPingColor() const {
    if (ping <= 0.05) {
        return orvek::core::Color::GREEN;
    }
    if (ping >= 0.5) {
        return orvek::core::Color::RED;
    }
    return orvek::core::Color::YELLOW;
}

std::string Player::getResearchingTechnologyName() const {
    return researchingTechnology == nullptr ? std::string() : researchingTechnology->getName();
}

std::vector<Operation*> Player::getOperations() const {
    std::vector<Operation*> operations;
    for (Operation* operation : world.getOperationManager().getItems()) {
        if (operation != nullptr && operation->getPlayer() == this) {
            operations.push_back(operation);
        }
    }
    return operations;
}

std::vector<Operation*> Player::getOperationsWithCategory(unsigned int category) const {
    std::vector<Operation*> operations;
    for (Operation* operation : getOperations()) {
        if (operation->hasType() && operation->getType().getCategory() == category &&
            operation->hasState(Operation::IDLE)) {
            operations.push_back(operation);
        }
    }
    return operations;
}

void Player::addTechnology(Technology& technology) {
    technologies.insert(&technology);
    refreshModifiers();
    refreshProducables();
}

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

void Player::addEvent(unsigned int type) {
    if (sentEvents.count(type) != 0) {
        return;
    }
    if (world.getEventManager().raise(type, static_cast<int>(getID())) != nullptr) {
        sentEvents.insert(type);
    }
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

int Player::getConversionsAvailable() const {
    return static_cast<int>(getConversionsCap()) - static_cast<int>(getConversionsCount());
}

std::vector<unsigned int> Player::getContactsByID() const {
    std::vector<unsigned int> ids;
    for (const Player* contact : contacts) {
        ids.push_back(contact->getID());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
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

void Player::transferCredits(Player& receiver, double amount) {
    // A player in debt has nothing to give: nothing negative is moved.
    const double moved = std::max(0.0, std::min(amount, credits));
    credits -= moved;
    receiver.credits += moved;
    world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &receiver);
}

void Player::addExploredTerritories(const SetByID<Territory>& territories) {
    exploredTerritories.insert(territories.begin(), territories.end());
}

double Player::getCreditsPerTurn(bool withPacts) const {
    double value = sumOverCities(&City::getCreditsPerTurn) + getCreditsPerTurnFromUnitUpkeep();
    if (withPacts) {
        value += getCreditsPerTurnFromTradingPacts();
    }
    return value;
}

double Player::getCreditsPerTurnFromTradingPact(const Player& partner) const {
    const int duration = diplomacy->getContractDuration(Diplomacy::TradingPactContract, partner);
    if (duration < 0) {
        return 0.0;
    }
    const double income = partner.getCreditsPerTurn(false) * (std::min(duration, 9) + 1) * 0.01;
    return std::max(income, 0.0);
}

double Player::getCreditsPerTurnFromTradingPacts() const {
    double value = 0.0;
    for (const Player* partner : diplomacy->getTradingPartners()) {
        value += getCreditsPerTurnFromTradingPact(*partner);
    }
    modifiers.modifyCreditsPerTurn(value);
    return value;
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

void Player::serialize(orvek::core::Packet& packet, unsigned int pass) {
    if (pass == Serializer::Pass::PARTIAL) {
        writeIDs(packet, exploredTerritories);
        return;
    }
    const bool full = pass == Serializer::Pass::FULL;
    if (full || pass == Serializer::Pass::VALUES) {
        packet << getName() << getFactionName() << admin << humanControlled << aiControlled
               << static_cast<unsigned char>(difficulty) << ready << defeated << eliminated << winner
               << static_cast<unsigned char>(era) << static_cast<unsigned char>(taxRate) << food << minerals
               << researchLeftOver << credits;
        writeNames(packet, advancements);
    }
    if (pass == Serializer::Pass::VALUES) {
        writeIDs(packet, sentEvents);
        writeNames(packet, completedAdvancements);
        packet << static_cast<unsigned short>(advancementDurations.size());
        for (const auto& [advancement, turns] : advancementDurations) {
            packet << advancement->getName() << turns;
        }
        writeNames(packet, discoveredFeatures);
        writeNames(packet, discoveredUnitTypes);
        reportScheduler->serialize(packet, pass);
    }
    if (full || pass == Serializer::Pass::REFERENCES) {
        packet << (headquarters == nullptr ? NO_CITY : static_cast<unsigned short>(headquarters->getID()));
        writeIDs(packet, revealedTerritories);
        const std::vector<unsigned int> contactIDs = getContactsByID();
        packet << static_cast<unsigned short>(contactIDs.size());
        for (unsigned int id : contactIDs) {
            packet << id;
        }
        packet << static_cast<unsigned short>(researchProgress.size());
        for (const auto& [technology, progress] : researchProgress) {
            packet << technology->getName() << progress;
        }
        packet << getResearchingTechnologyName();
    }
    if (pass == Serializer::Pass::REFERENCES) {
        writeIDs(packet, exploredTerritories);
        writeNames(packet, technologies);
        packet << (startTerritory == nullptr ? NO_TERRITORY : startTerritory->getID());
        reportScheduler->serialize(packet, pass);
    }
    if (full) {
        reportScheduler->serialize(packet, pass);
        packet << ping;
    }
    if (!full && pass != Serializer::Pass::VALUES && pass != Serializer::Pass::REFERENCES) {
        reportScheduler->serialize(packet, pass);
    }
}

Player::Record Player::read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context) {
    const World& world = context.getWorld();
    RecordReader in(packet, "Player");
    Record record;
    record.pass = pass;
    if (pass == Serializer::Pass::PARTIAL) {
        record.explored = true;
        record.exploredTerritories = readTerritoryIDs(in, context);
        return record;
    }
    const bool full = pass == Serializer::Pass::FULL;
    record.identity = full || pass == Serializer::Pass::VALUES;
    record.values = pass == Serializer::Pass::VALUES;
    record.references = full || pass == Serializer::Pass::REFERENCES;
    record.ownReferences = pass == Serializer::Pass::REFERENCES;
    record.explored = record.ownReferences;
    record.ping = full;
    if (record.identity) {
        std::string factionName;
        packet >> record.name >> factionName >> record.admin >> record.humanControlled >> record.aiControlled;
        in.check();
        record.faction = factionName.empty() ? nullptr : world.getFactionManager().contains(factionName);
        record.difficulty = in.readByte(DIFFICULTY_MAX, "difficulty");
        packet >> record.ready >> record.defeated >> record.eliminated >> record.winner;
        in.check();
        record.era = in.readByte(ERA_MAX, "era");
        record.taxRate = in.readByte(TAX_RATE_MAX, "tax rate");
        record.food = in.readFinite("food");
        record.minerals = in.readFinite("minerals");
        record.researchLeftOver = in.readFinite("research left over");
        record.credits = in.readFinite("credits");
        record.advancements = readNames(in, world.getAdvancementManager());
    }
    if (record.values) {
        unsigned short count = 0;
        packet >> count;
        in.check();
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int type = 0;
            packet >> type;
            in.check();
            if (type >= Event::TYPE_COUNT) {
                ORVEK_THROW("Player record names the unknown event type " + orvek::core::toString(type) + ".");
            }
            record.sentEvents.insert(type);
        }
        record.completedAdvancements = readNames(in, world.getAdvancementManager());
        packet >> count;
        in.check();
        for (unsigned int i = 0; i < count; ++i) {
            std::string name;
            unsigned int turns = 0;
            packet >> name >> turns;
            in.check();
            record.advancementDurations.emplace_back(&world.getAdvancementManager().get(name), turns);
        }
        record.discoveredFeatures = readNames(in, world.getFeatureManager());
        record.discoveredUnitTypes = readNames(in, world.getUnitTypeManager());
    }
    if (record.references) {
        packet >> record.headquarters;
        in.check();
        record.revealedTerritories = readTerritoryIDs(in, context);
        record.contacts = readIDs(in, context, RecordContext::PLAYER, "Player");
        unsigned short count = 0;
        packet >> count;
        in.check();
        for (unsigned int i = 0; i < count; ++i) {
            std::string name;
            packet >> name;
            in.check();
            Technology& technology = world.getTechnologyManager().get(name);
            record.researchProgress.emplace_back(&technology, in.readFinite("research progress"));
        }
        std::string researching;
        packet >> researching;
        in.check();
        record.researchingTechnology = researching.empty() ? nullptr : world.getTechnologyManager().contains(researching);
    }
    if (record.ownReferences) {
        record.exploredTerritories = readTerritoryIDs(in, context);
        const auto technologies = readNames(in, world.getTechnologyManager());
        record.technologies.assign(technologies.begin(), technologies.end());
        if (context.getVersion() == "1.0.0") {
            // Streams of that version carry no start territory: the player
            // starts at the centre of the map.
            orvek::core::Vector centre = context.getDimension() * 0.5f;
            centre.roundComponents();
            const orvek::core::Vector& dimension = context.getDimension();
            const double id = static_cast<double>(centre.getY()) * static_cast<double>(dimension.getX()) +
                              static_cast<double>(centre.getX());
            if (!(id >= 0.0) || id >= 4294967295.0 ||
                !context.has(RecordContext::TERRITORY, static_cast<unsigned int>(id))) {
                ORVEK_THROW("Territory with coordinates " + centre.toString() + " does not exist.");
            }
            record.startTerritory = static_cast<unsigned int>(id);
        } else {
            packet >> record.startTerritory;
            in.check();
            if (!context.has(RecordContext::TERRITORY, record.startTerritory)) {
                record.startTerritory = NO_TERRITORY;
            }
        }
    }
    if (!ReportScheduler::read(packet, pass, record.reports)) {
        in.check();
    }
    if (record.ping) {
        record.pingValue = in.readFinite("ping");
    }
    return record;
}

void Player::apply(const Record& record) {
    if (record.identity) {
        name = record.name;
        faction = record.faction;
        admin = record.admin;
        humanControlled = record.humanControlled;
        aiControlled = record.aiControlled;
        difficulty = record.difficulty;
        ready = record.ready;
        defeated = record.defeated;
        eliminated = record.eliminated;
        winner = record.winner;
        era = record.era;
        taxRate = record.taxRate;
        food = record.food;
        minerals = record.minerals;
        researchLeftOver = record.researchLeftOver;
        credits = record.credits;
        advancements = toSet(record.advancements);
    }
    if (record.values) {
        sentEvents = record.sentEvents;
        completedAdvancements = toSet(record.completedAdvancements);
        advancementDurations.clear();
        for (const auto& [advancement, turns] : record.advancementDurations) {
            advancementDurations[advancement] = turns;
        }
        discoveredFeatures = toSet(record.discoveredFeatures);
        discoveredUnitTypes = toSet(record.discoveredUnitTypes);
        reportScheduler->setDelivered(record.reports);
    }
    // The IDs were checked against the tables as they stand once the records
    // before this one apply; an entity that a receiver removed meanwhile is
    // left out.
    const auto territories = [this](const std::set<unsigned int>& ids) {
        SetByID<Territory> result;
        for (unsigned int id : ids) {
            if (Territory* territory = world.getTerritoryManager().contains(id)) {
                result.insert(territory);
            }
        }
        return result;
    };
    if (record.references) {
        headquarters = world.getCityManager().contains(record.headquarters);
        revealedTerritories = territories(record.revealedTerritories);
        exploredTerritories.insert(revealedTerritories.begin(), revealedTerritories.end());
        contacts.clear();
        for (unsigned int id : record.contacts) {
            if (Player* contact = world.getPlayerManager().contains(id)) {
                contacts.insert(contact);
            }
        }
        researchProgress.clear();
        for (const auto& [technology, progress] : record.researchProgress) {
            researchProgress[technology] = progress;
        }
        researchingTechnology = record.researchingTechnology;
    }
    if (record.explored) {
        exploredTerritories = territories(record.exploredTerritories);
        ++exploredResets;
    }
    if (record.ownReferences) {
        technologies = toSet(record.technologies);
        startTerritory = world.getTerritoryManager().contains(record.startTerritory);
    }
    if (record.ping) {
        ping = record.pingValue;
    }
    // What the faction and the advancements grant follows the record.
    if (record.pass == Serializer::Pass::FULL || record.pass == Serializer::Pass::LINKS) {
        refreshModifiers();
        refreshProducables();
        setSightedTerritoriesAsRead();
        // A client's cities make what the stocks, the tax rate and the
        // advancements just received let them make.
        if (!world.isServer() && !world.isLoading()) {
            refreshResourceOutput();
        }
    }
}

void Player::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    const RecordContext context(world);
    apply(read(packet, pass, context));
}

// Map knowledge, access and routes.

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

void Player::rebuildSight(bool explore) {
    // What a unit sees follows from its tile, its sight range and the tiles
    // that block sight: each such view is looked through once and kept until
    // the map's sight layout changes. Each tile counts the views, cities'
    // tiles, revealed tiles and defeat that show it, and a rebuild changes
    // only the counts of what moved since the last one, and the sighted set
    // where a count leaves or reaches 0.
    const std::uint64_t layout = world.getSightLayoutVersion();
    const std::vector<Territory*>& table = world.getTerritoryManager().getItems();
    bool counted = sightCounted && sightCounts.size() == table.size();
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
        sightCounts.assign(table.size(), 0);
        sightExtraStamps.assign(table.size(), 0);
        sightUnits.clear();
        sightExtras.clear();
        sightExtrasRebuild = ~std::uint64_t{0};
    }
    const std::uint64_t rebuild = ++sightRebuilds;
    // The explored set lost nothing since a rebuild that explored all in
    // view: only what comes into view now is explored.
    const bool exploreAll = !counted || !sightExplored || exploredResets != sightExploredResets;
    // The tiles whose counts left or reached 0, and what to explore.
    std::vector<unsigned int>& changed = sightChanged;
    std::vector<unsigned int>& toExplore = sightToExplore;
    changed.clear();
    toExplore.clear();
    const auto add = [this, &changed](unsigned int id) {
        if (sightCounts[id]++ == 0) {
            changed.push_back(id);
        }
    };
    const auto remove = [this, &changed](unsigned int id) {
        if (--sightCounts[id] == 0) {
            changed.push_back(id);
        }
    };
    const auto viewOf = [this](const Unit& unit, std::uint64_t key) -> const SightView& {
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
    };
    const auto addView = [&](const SightView& view) {
        for (const unsigned int id : view.sighted) {
            if (id < sightCounts.size()) {
                add(id);
            }
        }
        if (explore) {
            toExplore.insert(toExplore.end(), view.explored.begin(), view.explored.end());
        }
    };
    const auto removeView = [&](std::uint64_t key) {
        const auto view = sightViews.find(key);
        if (view == sightViews.end()) {
            return;
        }
        for (const unsigned int id : view->second.sighted) {
            if (id < sightCounts.size()) {
                remove(id);
            }
        }
    };
    // Each unit's view is counted once for as long as it stands with the
    // same range on the same tile.
    for (Unit* unit : world.getUnitManager().getItems()) {
        if (unit == nullptr || unit->getPlayer() != this || !unit->hasTerritory()) {
            continue;
        }
        const std::uint64_t key =
            (static_cast<std::uint64_t>(unit->getTerritory()->getID()) << 32) | unit->getSight();
        auto [account, made] = sightUnits.try_emplace(unit->getID(), SightAccount{key, rebuild});
        if (!made) {
            account->second.rebuild = rebuild;
            if (account->second.key == key) {
                if (explore && exploreAll) {
                    const SightView& view = viewOf(*unit, key);
                    toExplore.insert(toExplore.end(), view.explored.begin(), view.explored.end());
                }
                continue;
            }
            removeView(account->second.key);
            account->second.key = key;
        }
        addView(viewOf(*unit, key));
    }
    // The views of units gone or given away.
    for (auto account = sightUnits.begin(); account != sightUnits.end();) {
        if (account->second.rebuild != rebuild) {
            removeView(account->second.key);
            account = sightUnits.erase(account);
        } else {
            ++account;
        }
    }
    // A defeated player sees the whole map, the revealed tiles are seen and
    // cities see every neighbour of the tiles they control; each such tile
    // counts once. A territory outside the table (one that a load removed
    // meanwhile) is put in the sets at once, and the next rebuild counts
    // everything anew.
    std::vector<unsigned int> extras;
    std::vector<Territory*> unmarked;
    const auto addExtra = [&](Territory* territory) {
        const unsigned int id = territory->getID();
        if (id >= sightCounts.size()) {
            unmarked.push_back(territory);
            return;
        }
        if (sightExtraStamps[id] == rebuild) {
            return;
        }
        const bool before = sightExtraStamps[id] == sightExtrasRebuild;
        sightExtraStamps[id] = rebuild;
        extras.push_back(id);
        if (!before) {
            add(id);
        }
        if (explore && (!before || exploreAll)) {
            toExplore.push_back(id);
        }
    };
    if (defeated) {
        for (Territory* territory : table) {
            if (territory != nullptr && !territory->isBoundary()) {
                addExtra(territory);
            }
        }
    }
    for (Territory* territory : revealedTerritories) {
        if (!territory->isBoundary()) {
            addExtra(territory);
        }
    }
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
    if (!sightCityNeighborsMade || cities != sightCities || sightCityLayout != layout ||
        sightCityTiles != cityTiles) {
        sightCityNeighbors.clear();
        std::vector<char> met(table.size(), 0);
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
    for (Territory* neighbor : sightCityNeighbors) {
        addExtra(neighbor);
    }
    for (const unsigned int id : sightExtras) {
        if (sightExtraStamps[id] != rebuild) {
            remove(id);
        }
    }
    sightExtras.swap(extras);
    sightExtrasRebuild = rebuild;
    // The sighted set: the tiles counted, each in place; after a change made
    // from outside the counts, or when everything was counted anew, in one
    // ordered walk.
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
    } else {
        for (const unsigned int id : changed) {
            if (Territory* territory = table[id]) {
                if (sightCounts[id] != 0) {
                    sightedTerritories.insert(territory);
                } else {
                    sightedTerritories.erase(territory);
                }
            }
        }
    }
    if (explore) {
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
    SetByID<Territory> unexplored;
    SetByID<Territory>& explored = explore ? exploredTerritories : unexplored;
    for (Territory* territory : unmarked) {
        sightedTerritories.insert(territory);
        explored.insert(territory);
    }
    sightCounted = unmarked.empty();
    sightExplored = explore;
    sightExploredResets = exploredResets;
    sightSeenChanges = sightedChanges;
    // What a human player sees on the server is discovered, in territory ID
    // order so that the events come in the same order on every run.
    if (world.isServer() && humanControlled) {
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
    if (exploredTerritories.size() == world.getTerritoryManager().getItems().size() &&
        !exploredTerritories.empty()) {
        addEvent(Event::FlavorPlanetFullyExplored);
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


// Research and advancements.

double Player::getResearch() const {
    double research = researchLeftOver;
    if (researchingTechnology != nullptr) {
        const auto found = researchProgress.find(researchingTechnology);
        if (found != researchProgress.end()) {
            research += found->second;
        }
    }
    return research;
}

void Player::setResearchingTechnology(Technology* value) {
    if (value == researchingTechnology) {
        return;
    }
    const TieredEntity* target = value;
    if (target == nullptr || target->getRequirements().isSatisfied(*this)) {
        researchingTechnology = value;
    }
}

void Player::processResearch() {
    if (researchingTechnology == nullptr) {
        return;
    }
    Technology& target = *researchingTechnology;
    const double research = getResearch();
    const double cost = target.getCost(&world.getParameters(), this);
    if (research >= cost) {
        researchLeftOver = research - cost;
        completeResearch(target);
        researchingTechnology = nullptr;
        researchProgress.erase(&target);
        return;
    }
    if (!aiControlled) {
        researchProgress[&target] += researchLeftOver;
        researchLeftOver = 0.0;
    }
}

void Player::completeResearch(Technology& technology) {
    if (technologies.count(&technology) != 0) {
        return;
    }
    const unsigned int tier = technology.getTier();
    bool eraChanged = false;
    if (era == 0 && tier == 1) {
        era = 1;
        eraChanged = true;
    } else if (era <= 1 && tier == 2) {
        era = 2;
        eraChanged = true;
    }
    EventManager& events = world.getEventManager();
    if (eraChanged) {
        events.raise(era == 1 ? Event::FlavorEra1Entered : Event::FlavorEra2Entered, static_cast<int>(getID()));
        orvek::core::Packet data;
        data.encode(getID(), 1);
        events.raiseForContactsOf(era == 1 ? Event::Era1Entered : Event::Era2Entered, *this, &data);
    }
    addTechnology(technology);
    std::pair<Player*, Technology*> completed(this, &technology);
    world.sendMessage(WorldMessage::RESEARCH_COMPLETED, &completed);
    events.raise(Event::ResearchComplete, static_cast<int>(getID()), {technology.getName()});
    const Sorter& sorter = world.getSorter();
    sendEvents(getNewOptions(sorter.getUnitTypes(), technology), Event::DiscoveredUnitType);
    sendEvents(getNewOptions(sorter.getWeaponTypes(), technology), Event::DiscoveredWeaponType);
    sendEvents(getNewOptions(sorter.getDeviceTypes(), technology), Event::DiscoveredDeviceType);
    sendEvents(getNewOptions(sorter.getArmorTypes(), technology), Event::DiscoveredArmorType);
    sendEvents(getNewOptions(sorter.getOperationTypes(), technology), Event::DiscoveredOperationType);
    sendEvents(getNewOptions(sorter.getBuildingTypes(), technology), Event::DiscoveredBuildingType);
    sendEvents(getNewOptions(sorter.getAdvancements(), technology), Event::DiscoveredAdvancement);
    if (eraChanged) {
        // The look of the cities' tiles follows the era.
        world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
        for (City* city : world.getCityManager().getItems()) {
            if (city != nullptr && city->getPlayer() == this && city->getTerritory() != nullptr) {
                world.sendMessage(WorldMessage::TERRITORY_CHANGED, city->getTerritory());
            }
        }
    }
}

std::vector<Technology*> Player::getResearchableTechnologies() const {
    std::vector<Technology*> result;
    for (Technology* technology : world.getSorter().getTechnologies()) {
        const TieredEntity& entity = *technology;
        if (!entity.isHidden() && technologies.count(technology) == 0 && entity.getRequirements().isSatisfied(*this)) {
            result.push_back(technology);
        }
    }
    return result;
}

void Player::removeTechnology(Technology& technology) {
    technologies.erase(&technology);
}

std::vector<Technology*> Player::getTechnologiesWithReward(unsigned int reward) const {
    std::vector<Technology*> result;
    for (Technology* technology : technologies) {
        if (technology->getReward() == reward) {
            result.push_back(technology);
        }
    }
    return result;
}

double Player::getAccumulatedResearchCost() const {
    double cost = 0.0;
    for (const Technology* technology : technologies) {
        cost += technology->getCost(&world.getParameters(), nullptr);
    }
    return cost;
}

template <typename T>
std::vector<T*> Player::getNewOptions(const std::vector<T*>& list, Technology& technology) {
    const bool owned = technologies.count(&technology) != 0;
    std::vector<T*> options;
    for (T* candidate : list) {
        const TieredEntity& entity = *candidate;
        technologies.erase(&technology);
        if (entity.getRequirements().isSatisfied(*this)) {
            continue;
        }
        technologies.insert(&technology);
        if (entity.getRequirements().isSatisfied(*this)) {
            options.push_back(candidate);
        }
    }
    if (owned) {
        technologies.insert(&technology);
    } else {
        technologies.erase(&technology);
    }
    return options;
}

template std::vector<UnitType*> Player::getNewOptions(const std::vector<UnitType*>&, Technology&);
template std::vector<WeaponType*> Player::getNewOptions(const std::vector<WeaponType*>&, Technology&);
template std::vector<DeviceType*> Player::getNewOptions(const std::vector<DeviceType*>&, Technology&);
template std::vector<ArmorType*> Player::getNewOptions(const std::vector<ArmorType*>&, Technology&);
template std::vector<OperationType*> Player::getNewOptions(const std::vector<OperationType*>&, Technology&);
template std::vector<BuildingType*> Player::getNewOptions(const std::vector<BuildingType*>&, Technology&);
template std::vector<Advancement*> Player::getNewOptions(const std::vector<Advancement*>&, Technology&);
template std::vector<TieredEntity*> Player::getNewOptions(const std::vector<TieredEntity*>&, Technology&);

std::vector<TieredEntity*> Player::getNewOptions(Technology& technology) {
    const Sorter& sorter = world.getSorter();
    std::vector<TieredEntity*> candidates;
    const auto append = [&candidates](const auto& list) { candidates.insert(candidates.end(), list.begin(), list.end()); };
    append(sorter.getUnitTypes());
    append(sorter.getWeaponTypes());
    append(sorter.getDeviceTypes());
    append(sorter.getArmorTypes());
    append(sorter.getOperationTypes());
    append(sorter.getBuildingTypes());
    append(sorter.getAdvancements());
    return getNewOptions(candidates, technology);
}

template <typename T>
void Player::sendEvents(const std::vector<T*>& list, unsigned int type) {
    for (const T* entry : list) {
        world.getEventManager().raise(type, static_cast<int>(getID()), {entry->getName()});
    }
}

template void Player::sendEvents(const std::vector<UnitType*>&, unsigned int);
template void Player::sendEvents(const std::vector<WeaponType*>&, unsigned int);
template void Player::sendEvents(const std::vector<DeviceType*>&, unsigned int);
template void Player::sendEvents(const std::vector<ArmorType*>&, unsigned int);
template void Player::sendEvents(const std::vector<OperationType*>&, unsigned int);
template void Player::sendEvents(const std::vector<BuildingType*>&, unsigned int);
template void Player::sendEvents(const std::vector<Advancement*>&, unsigned int);

void Player::acquireAdvancements() {
    for (Advancement* advancement : world.getAdvancementManager().getAll()) {
        const TieredEntity& entity = *advancement;
        if (advancements.count(advancement) != 0 || completedAdvancements.count(advancement) != 0 ||
            !entity.getRequirements().isSatisfied(*this)) {
            continue;
        }
        advancement->acquire(*this);
        advancements.insert(advancement);
        if (advancement->getDuration() != 0) {
            advancementDurations[advancement] = advancement->getDuration();
        }
        // Advancements examined later see this one's modifiers.
        refreshModifiers();
        refreshProducables();
    }
}

void Player::proceedAdvancementDurations() {
    std::vector<Advancement*> expired;
    for (auto& [advancement, turns] : advancementDurations) {
        if (turns > 1) {
            --turns;
        } else {
            expired.push_back(advancement);
        }
    }
    for (Advancement* advancement : expired) {
        advancements.erase(advancement);
        advancementDurations.erase(advancement);
        completedAdvancements.insert(advancement);
    }
    if (!expired.empty()) {
        refreshModifiers();
        refreshProducables();
    }
}

void Player::refreshModifiers() {
    advancementModifiers.clear();
    for (const Advancement* advancement : advancements) {
        advancementModifiers.addModifiers(advancement->getModifiers());
    }
    factionModifiers.clear();
    if (faction != nullptr) {
        factionModifiers.addModifiers(faction->getModifiers());
    }
    modifiers.clear();
    modifiers.addModifiers(advancementModifiers);
    modifiers.addModifiers(factionModifiers);
    attributes.clear();
    modifiers.modifyAttributes(attributes);
    travelOnWater = hasAttribute(Attribute::TRAVEL_ON_WATER);
}

void Player::refreshProducables() {
    if (!world.isServer() || !aiControlled || faction == nullptr) {
        return;
    }
    producableUnitSpecs.clear();
    for (UnitSpec* spec : world.getSorter().getUnitSpecs()) {
        if (spec->isProducable() && spec->getRequirements().isSatisfied(*this)) {
            producableUnitSpecs.push_back(spec);
        }
    }
}

ArmorType* Player::getBestArmor(const UnitSpec& spec) const {
    ArmorType* best = nullptr;
    double bestPower = 0.0;
    for (ArmorType* armor : world.getArmorTypeManager().getAll()) {
        const TieredEntity& entity = *armor;
        if (armor->getName() == ArmorType::BEST || !entity.getRequirements().isSatisfied(*this) ||
            !entity.getRequirements().isSatisfied(spec)) {
            continue;
        }
        const double power = armor->getPowerPercent(this);
        if (best == nullptr || power > bestPower) {
            best = armor;
            bestPower = power;
        }
    }
    return best;
}


// Economy.

namespace {

// The player's units that are not destroyed, in table order.
std::vector<const Unit*> unitsOf(const World& world, const Player& player) {
    std::vector<const Unit*> units;
    for (const Unit* unit : world.getUnitManager().getItems()) {
        if (unit != nullptr && unit->getPlayer() == &player && !unit->isDestroyed()) {
            units.push_back(unit);
        }
    }
    return units;
}

} // namespace

void Player::GrowthPool::addGrowth(double growthAdded, double weightAdded) {
    growth += growthAdded;
    weight += weightAdded;
}

double Player::GrowthPool::getGrowth(double share) const {
    return weight > 0.0 ? share / weight * growth : 0.0;
}

void Player::GrowthPool::clear() {
    growth = 0.0;
    weight = 0.0;
}

Player::GrowthPool& Player::getGrowthPool() {
    return growthPool;
}

double Player::getGrowthThreshold() const {
    // std::round takes halves away from zero.
    const double base = std::round((1.0 - std::pow(0.95, getPopulation())) * 120.0);
    return base * world.getParameters().getPaceModifier();
}

double Player::getPopulation() const {
    double sum = 0.0;
    for (const City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == this) {
            sum += city->getPopulation();
        }
    }
    return sum;
}

double Player::getCreditsPerTurnFromUnitUpkeep() const {
    double value = 0.0;
    for (const Unit* unit : unitsOf(world, *this)) {
        value -= unit->getUpkeep();
    }
    return value;
}

unsigned int Player::getConversionsCount() const {
    unsigned int count = 0;
    for (const Unit* unit : unitsOf(world, *this)) {
        count += unit->isConverted() ? 1 : 0;
    }
    return count;
}

unsigned int Player::getConversionsCap() const {
    unsigned int cap = 0;
    for (const Unit* unit : unitsOf(world, *this)) {
        cap += unit->hasAttribute(Attribute::CONVERT_NATIVE) ? 1 : 0;
    }
    return cap;
}

double Player::getMoraleFromTaxes() const {
    return 7.0 - 0.5 * static_cast<double>(taxRate);
}

// Map knowledge, contacts, headquarters, the player's turn and its lists.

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

void Player::initialize() {
    refreshModifiers();
    refreshProducables();
    modifiers.modifyTechnologies(*this);
    modifiers.modifyCredits(credits);
    setSightedTerritories();
    diplomacy->initialize();
}

void Player::setEliminated(bool value) {
    eliminated = value;
    if (value) {
        diplomacy->terminateAllPactsAfterElimination();
        disbandAllUnits();
    }
}

void Player::disbandAllUnits() {
    for (Unit* unit : getUnits()) {
        unit->disband(false);
    }
}

std::vector<City*> Player::getCities() const {
    std::vector<City*> cities;
    for (City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == this) {
            cities.push_back(city);
        }
    }
    return cities;
}

std::vector<City*> Player::getCitiesSorted() const {
    std::vector<City*> cities = getCities();
    std::stable_sort(cities.begin(), cities.end(), [](const City* a, const City* b) { return *a < *b; });
    return cities;
}

std::vector<std::pair<City*, BuildingType*>> Player::getBuildings() const {
    std::vector<std::pair<City*, BuildingType*>> buildings;
    for (City* city : getCities()) {
        // A city keeps its buildings by name: the same order on every run.
        for (BuildingType* building : city->getBuildings()) {
            buildings.emplace_back(city, building);
        }
    }
    return buildings;
}

std::vector<Unit*> Player::getUnits() const {
    std::vector<Unit*> units;
    for (Unit* unit : world.getUnitManager().getItems()) {
        if (unit != nullptr && unit->getPlayer() == this && !unit->isDestroyed()) {
            units.push_back(unit);
        }
    }
    return units;
}

std::vector<Unit*> Player::getUnits(unsigned int category) const {
    std::vector<Unit*> units;
    for (Unit* unit : getUnits()) {
        if (unit->getType() != nullptr && unit->getType()->getCategory() == category) {
            units.push_back(unit);
        }
    }
    return units;
}

std::vector<Unit*> Player::getUnitsIdle() const {
    std::vector<Unit*> units;
    for (Unit* unit : getUnits()) {
        if (unit->isIdle()) {
            units.push_back(unit);
        }
    }
    return units;
}

std::vector<Unit*> Player::getSelectableUnits() const {
    std::vector<Unit*> units;
    for (Unit* unit : world.getUnitManager().getItems()) {
        if (unit != nullptr && unit->getPlayer() == this && unit->isSelectable()) {
            units.push_back(unit);
        }
    }
    return units;
}

std::vector<Unit*> Player::getSelectableUnits(unsigned int category) const {
    std::vector<Unit*> units;
    for (Unit* unit : getSelectableUnits()) {
        if (unit->getType() != nullptr && unit->getType()->getCategory() == category) {
            units.push_back(unit);
        }
    }
    return units;
}

std::vector<Unit*> Player::getUnitsSorted() const {
    std::vector<Unit*> units = getUnits();
    std::stable_sort(units.begin(), units.end(), [](const Unit* a, const Unit* b) { return *a < *b; });
    return units;
}

unsigned int Player::getCityAndColonizerCount() const {
    return static_cast<unsigned int>(getCities().size() + getUnits(UnitType::COLONIZER).size());
}

std::vector<Operation*> Player::getOperationsWithType(const OperationType& type) const {
    std::vector<Operation*> operations;
    for (Operation* operation : getOperations()) {
        if (operation->hasType() && &operation->getType() == &type) {
            operations.push_back(operation);
        }
    }
    return operations;
}

namespace {

// Distance from the given territory to a candidate's, across the map's edges,
// in single precision.
float distanceTo(const Territory& from, const Territory& candidate) {
    return (candidate.getPositionWrapped(from) - from.getPosition()).getLength();
}

} // namespace

City* Player::getClosestCity(const Territory& territory, const SetByID<City>& excluded) const {
    City* closest = nullptr;
    float closestDistance = 0.0f;
    for (City* city : getCities()) {
        if (excluded.count(city) != 0 || city->getTerritory() == nullptr) {
            continue;
        }
        const float distance = distanceTo(territory, *city->getTerritory());
        if (closest == nullptr || distance < closestDistance) {
            closest = city;
            closestDistance = distance;
        }
    }
    return closest;
}

Unit* Player::getClosestIdleUnit(const Territory& territory, const SetByID<Unit>& excluded) const {
    Unit* closest = nullptr;
    float closestDistance = 0.0f;
    for (Unit* unit : getUnits()) {
        if (!unit->isSelectable() || !unit->isIdle() || excluded.count(unit) != 0 || !unit->hasTerritory()) {
            continue;
        }
        const float distance = distanceTo(territory, *unit->getTerritory());
        if (closest == nullptr || distance < closestDistance) {
            closest = unit;
            closestDistance = distance;
        }
    }
    return closest;
}

void Player::addOperation(Operation& operation) {
    if (std::find(recordedOperations.begin(), recordedOperations.end(), &operation) == recordedOperations.end()) {
        recordedOperations.push_back(&operation);
    }
}

void Player::removeOperation(Operation& operation) {
    const auto found = std::find(recordedOperations.begin(), recordedOperations.end(), &operation);
    if (found != recordedOperations.end()) {
        recordedOperations.erase(found);
    }
}


// Economy: the sums of the cities.

namespace {

// The player's cities in table order.
template <typename Visit>
void forEachCity(const World& world, const Player& player, Visit visit) {
    for (const City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == &player) {
            visit(*city);
        }
    }
}

} // namespace

double Player::sumOverCities(double (City::*value)() const) const {
    double sum = 0.0;
    forEachCity(world, *this, [&sum, value](const City& city) { sum += (city.*value)(); });
    return sum;
}

double Player::getResearchPerTurnFromTerritories() const {
    return sumOverCities(&City::getResearchPerTurnFromTerritories);
}
double Player::getResearchPerTurnFromScientists() const {
    return sumOverCities(&City::getResearchPerTurnFromScientists);
}
double Player::getResearchPerTurnFromMorale() const {
    return sumOverCities(&City::getResearchPerTurnFromMorale);
}
double Player::getResearchPerTurnFromFaction() const {
    return sumOverCities(&City::getResearchPerTurnFromFaction);
}
double Player::getResearchPerTurnFromBuildings() const {
    return sumOverCities(&City::getResearchPerTurnFromBuildings);
}
double Player::getResearchPerTurnFromAdvancements() const {
    return sumOverCities(&City::getResearchPerTurnFromAdvancements);
}
double Player::getProductionPerTurnFromWorkers() const {
    return sumOverCities(&City::getProductionPerTurnFromWorkers);
}
double Player::getProductionPerTurnFromBuildings() const {
    return sumOverCities(&City::getProductionPerTurnFromBuildings);
}
double Player::getGrossProductionPerTurn() const {
    return sumOverCities(&City::getGrossProductionPerTurn);
}
double Player::getMineralsPerTurnFromMiners() const {
    return sumOverCities(&City::getMineralsPerTurnFromMiners);
}
double Player::getMineralsPerTurnFromMorale() const {
    return sumOverCities(&City::getMineralsPerTurnFromMorale);
}
double Player::getMineralsPerTurnFromBuildings() const {
    return sumOverCities(&City::getMineralsPerTurnFromBuildings);
}
double Player::getMineralsPerTurn() const {
    return sumOverCities(&City::getMineralsPerTurn);
}
double Player::getGrossMineralsPerTurn() const {
    return sumOverCities(&City::getGrossMineralsPerTurn);
}
double Player::getFoodPerTurnFromPopulation() const {
    return sumOverCities(&City::getFoodPerTurnFromPopulation);
}
double Player::getFoodPerTurnFromMorale() const {
    return sumOverCities(&City::getFoodPerTurnFromMorale);
}
double Player::getFoodPerTurnFromFarmers() const {
    return sumOverCities(&City::getFoodPerTurnFromFarmers);
}
double Player::getFoodPerTurnFromBuildings() const {
    return sumOverCities(&City::getFoodPerTurnFromBuildings);
}
double Player::getFoodPerTurn() const {
    return sumOverCities(&City::getFoodPerTurn);
}
double Player::getGrossFoodPerTurn() const {
    return sumOverCities(&City::getGrossFoodPerTurn);
}
double Player::getCreditsPerTurnFromTerritories() const {
    return sumOverCities(&City::getCreditsPerTurnFromTerritories);
}
double Player::getCreditsPerTurnFromTaxes() const {
    return sumOverCities(&City::getCreditsPerTurnFromTaxes);
}
double Player::getCreditsPerTurnFromFaction() const {
    return sumOverCities(&City::getCreditsPerTurnFromFaction);
}
double Player::getCreditsPerTurnFromBuildings() const {
    return sumOverCities(&City::getCreditsPerTurnFromBuildings);
}
double Player::getCreditsPerTurnFromAdvancements() const {
    return sumOverCities(&City::getCreditsPerTurnFromAdvancements);
}
double Player::getCreditsPerTurnFromBuildingUpkeep() const {
    return sumOverCities(&City::getCreditsPerTurnFromBuildingUpkeep);
}
double Player::getMoraleFromBuildings() const {
    return sumOverCities(&City::getMoraleFromBuildings);
}
double Player::getMorale() const {
    return sumOverCities(&City::getMorale);
}
double Player::getPollution() const {
    return sumOverCities(&City::getPollutionPerTurn);
}


double Player::getMoraleMin() const {
    bool any = false;
    double lowest = 0.0;
    forEachCity(world, *this, [&](const City& city) {
        lowest = any ? std::min(lowest, city.getMorale()) : city.getMorale();
        any = true;
    });
    return lowest;
}

double Player::getHabitatMin() const {
    bool any = false;
    double lowest = 0.0;
    forEachCity(world, *this, [&](const City& city) {
        lowest = any ? std::min(lowest, city.getHabitat()) : city.getHabitat();
        any = true;
    });
    return lowest;
}

double Player::getPollutionMax() const {
    double highest = 0.0;
    forEachCity(world, *this, [&highest](const City& city) { highest = std::max(highest, city.getPollutionPerTurn()); });
    return highest;
}

double Player::getResearchPerTurn(bool withPacts) const {
    double value = sumOverCities(&City::getResearchPerTurn);
    if (withPacts) {
        value += getResearchPerTurnFromResearchPacts();
    }
    return value;
}



double Player::getResearchPerTurnFromResearchPact(const Player& partner) const {
    const int duration = diplomacy->getContractDuration(Diplomacy::ResearchPactContract, partner);
    if (duration < 0) {
        return 0.0;
    }
    return partner.getResearchPerTurn(false) * (std::min(duration, 9) + 1) * 0.01;
}

double Player::getResearchPerTurnFromResearchPacts() const {
    double value = 0.0;
    for (const Player* partner : diplomacy->getResearchPartners()) {
        value += getResearchPerTurnFromResearchPact(*partner);
    }
    return value;
}




void Player::setTaxRate(unsigned int value) {
    taxRate = value;
    if (!world.isServer()) {
        refreshResourceOutput();
        world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
    }
}



void Player::refreshPenalties() {
    const double eaten = -getFoodPerTurnFromPopulation();
    foodPenalty = eaten > 0.0 ? 1.0 - std::min((food + getGrossFoodPerTurn()) / eaten, 1.0) : 0.0;
    const double used = getGrossProductionPerTurn();
    mineralsPenalty = used > 0.0 ? 1.0 - std::min((minerals + getGrossMineralsPerTurn()) / used, 1.0) : 0.0;
}

void Player::refreshResourceOutput() {
    growthPool.clear();
    world.getCityManager().refreshResourceOutput(*this, 0);
    refreshPenalties();
    world.getCityManager().refreshResourceOutput(*this, 1);
}

void Player::giveResourcesFromPacts() {
    researchLeftOver += getResearchPerTurnFromResearchPacts();
    credits += getCreditsPerTurnFromTradingPacts();
}



double Player::getMoraleFromDifficulty() const {
    if (!aiControlled) {
        return 0.0;
    }
    // Below 1 only while the computer player leads every human in
    // military, economy and research: then it needs less help.
    const double m = statistics->getAIMoraleBonusModifier();
    switch (difficulty) {
    case 0:
        return 2.0 * m - 4.0;
    case 1:
        return 0.0;
    case 2:
        return 2.0 * (m + 1.0);
    case 3:
        return 4.0 * (m + 1.0);
    case 4:
        return 8.0 * (m + 1.0);
    default:
        return 0.0;
    }
}

// Buyout and the order by score.

double Player::getBuyoutCost() const {
    double sum = 0.0;
    for (const City* city : getCities()) {
        sum += city->getBuyoutCost();
    }
    for (const Unit* unit : getUnits()) {
        sum += unit->getBuyoutCost();
    }
    return sum;
}

namespace {

std::string factionDisplayName(const Player& player) {
    return player.getFaction() != nullptr ? player.getFaction()->getDisplayName() : std::string();
}

} // namespace

bool Player::LessByFaction::operator()(const Player* a, const Player* b) const {
    return factionDisplayName(*a) < factionDisplayName(*b);
}

bool Player::LessByTotalScore::operator()(const Player* a, const Player* b) const {
    const double first = a->getStatistics().getTotalScore();
    const double second = b->getStatistics().getTotalScore();
    if (first != second) {
        return first < second;
    }
    return LessByFaction()(a, b);
}

std::string Player::getResearchTurnsRequired(const Technology& technology) const {
    const double perTurn = getResearchPerTurn(true);
    // A rate of nothing or less never gets there.
    if (!(perTurn > 0.0)) {
        const std::string* text = world.getLanguageManager().contains("GUI/INFINITY");
        return text != nullptr ? *text : std::string("GUI/INFINITY");
    }
    double remaining = technology.getCost(&world.getParameters(), this) - researchLeftOver;
    const auto found = researchProgress.find(const_cast<Technology*>(&technology));
    if (found != researchProgress.end()) {
        remaining -= found->second;
    }
    if (remaining <= 0.0) {
        return "1";
    }
    const double turns = std::min(std::ceil(remaining / perTurn), 99.0);
    return orvek::core::toString(static_cast<unsigned int>(turns));
}


// Headquarters: the city that holds the headquarters building.

void Player::setHeadquarters(City* city, bool moveBuilding) {
    if (!moveBuilding) {
        headquarters = city;
        return;
    }
    // A data set without the building still keeps track of the city.
    BuildingType* building = world.getBuildingTypeManager().contains(BuildingType::HEADQUARTERS);
    if (building == nullptr) {
        ORVEK_WARNING("The data set has no building \"" + BuildingType::HEADQUARTERS + "\".");
        headquarters = city;
        return;
    }
    if (headquarters != nullptr) {
        headquarters->removeBuilding(*building);
    }
    headquarters = city;
    if (city != nullptr) {
        city->addBuilding(*building);
    }
}

void Player::relocateHeadquarters() {
    City* best = nullptr;
    double bestScore = 0.0;
    for (City* city : getCities()) {
        if (city == headquarters) {
            continue;
        }
        double score = city->getPopulation() * 0.0625;
        if (headquarters != nullptr && headquarters->getTerritory() != nullptr && city->getTerritory() != nullptr) {
            const unsigned int distance = world.getTileDistance(*headquarters->getTerritory(), *city->getTerritory());
            // Two cities never share a tile; a distance of 0 still gives a
            // defined, greatest bonus.
            score += 8.0 / std::max(distance, 1u);
        }
        // Equal scores keep the first city in table order.
        if (best == nullptr || score > bestScore) {
            best = city;
            bestScore = score;
        }
    }
    if (best == nullptr) {
        setHeadquarters(nullptr, true);
    } else {
        setHeadquarters(best, true);
        world.sendMessage(WorldMessage::CITY_CHANGED, best);
    }
    world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
}

// The player's turn.

void Player::process() {
    if (!aiControlled) {
        revealedTerritories.clear();
    }
    proceedAdvancementDurations();
    setSightedTerritories();
    setContacts();
    diplomacy->process();
    refreshResourceOutput();
    processResources();
    processResearch();
    processCities();
    acquireAdvancements();
    // The cities' output as the turn has left them.
    refreshResourceOutput();
    processEvents();
    reportScheduler->process();
    // A computer player's revealed tiles counted in this turn's sight.
    if (aiControlled) {
        revealedTerritories.clear();
    }
}

void Player::processCities() {
    // The snapshot keeps each city's ID, so that a city razed in its turn is
    // never reached through its freed memory again.
    std::vector<std::pair<unsigned int, City*>> cities;
    for (City* city : getCities()) {
        cities.emplace_back(city->getID(), city);
    }
    CityManager& table = world.getCityManager();
    for (unsigned int pass : {0u, 1u}) {
        for (const auto& [id, city] : cities) {
            if (table.contains(id) == city && city->getPlayer() == this) {
                city->process(pass);
            }
        }
    }
}

void Player::processEvents() {
    EventManager& events = world.getEventManager();
    const int receiver = static_cast<int>(getID());
    if (food + getFoodPerTurn() < 0.0) {
        events.raise(Event::OutOfResource, receiver, {"Food"});
    }
    if (minerals + getMineralsPerTurn() < 0.0) {
        events.raise(Event::OutOfResource, receiver, {"Minerals"});
    }
    if (credits + getCreditsPerTurn(true) < 0.0) {
        events.raise(Event::OutOfResource, receiver, {"Credits"});
    }
    if (getMoraleMin() <= -4.0) {
        addEvent(Event::FlavorCityUnrest);
    }
    if (getPollutionMax() >= 4.0) {
        addEvent(Event::FlavorEmpirePollutionThresholdReached);
    }
    if (getHabitatMin() < 0.0) {
        addEvent(Event::FlavorPopulationLimitReached);
    }
}

void Player::processResources() {
    food = std::max(food + getFoodPerTurn(), 0.0);
    minerals = std::max(minerals + getMineralsPerTurn(), 0.0);
    // Without a target the turn's research is lost.
    if (researchingTechnology != nullptr) {
        researchLeftOver += getResearchPerTurn(false);
    }
    const double before = credits;
    credits += getCreditsPerTurn(false);
    // The first turn that ends in debt is free; a second one in a row sells.
    if (!isNative() && before < 0.0 && credits < 0.0) {
        disbandAndDismantle(-credits);
    }
    world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
}

void Player::disbandAndDismantle(double deficit) {
    // A unit already leaving the map (disbanded or dying earlier in the
    // turn) is not sold a second time.
    std::vector<Unit*> units;
    for (Unit* unit : getUnits()) {
        if (!unit->hasState(Unit::DISAPPEAR) && !unit->hasState(Unit::DIE) && !unit->hasState(Unit::REMOVE)) {
            units.push_back(unit);
        }
    }
    std::vector<std::pair<City*, BuildingType*>> buildings = getBuildings();
    EventManager& events = world.getEventManager();
    const int receiver = static_cast<int>(getID());
    // Takes the entry at a random index, the last one filling its place.
    auto take = [](auto& list) {
        const unsigned int index = orvek::core::getThreadRand()._get(0u, static_cast<unsigned int>(list.size() - 1));
        auto taken = list[index];
        list[index] = list.back();
        list.pop_back();
        return taken;
    };
    while (deficit > 0.0) {
        if (!units.empty()) {
            // With buildings left as well, one draw in three takes a building.
            if (buildings.empty() || orvek::core::getThreadRand()._get(0u, 2u) != 0) {
                Unit* unit = take(units);
                if (unit->getUpkeep() == 0.0) {
                    continue;
                }
                const double value = unit->getSellValue(true);
                orvek::core::Packet data;
                data.encode(unit->getTerritory() != nullptr ? unit->getTerritory()->getID() : 0u, 4);
                events.raise(Event::UnitDisbanded, receiver, {unit->getEventName()}, &data);
                unit->disband(true);
                deficit -= value;
                continue;
            }
        } else if (buildings.empty()) {
            break;
        }
        const auto [city, building] = take(buildings);
        if (building->getUpkeep(this) == 0.0) {
            continue;
        }
        // A city sells one building a turn, none under a takeover penalty and
        // never an unsellable one: what stays is neither reported nor counted.
        if (!city->canSell(*building)) {
            continue;
        }
        const double value = city->getSellValue(*building);
        orvek::core::Packet data;
        data.encode(city->getID(), 2);
        data.encode(city->getTerritory() != nullptr ? city->getTerritory()->getID() : 0u, 4);
        events.raise(Event::BuildingDismantled, receiver, {city->getName(), building->getName()}, &data);
        city->sell(*building);
        deficit -= value;
    }
}

bool Player::hasRoomToExpand() const {
    return std::any_of(exploredTerritories.begin(), exploredTerritories.end(), [this](const Territory* territory) {
        return territory->canAddCity(*this) && territory->getColonizationPriority() < 0.0;
    });
}

// A new game for a kept player.

void Player::reset() {
    delete pathfinder;
    pathfinder = nullptr;
    delete unitDesignManager;
    unitDesignManager = nullptr;
    delete statistics;
    statistics = nullptr;
    delete reportScheduler;
    reportScheduler = nullptr;
    delete diplomacy;
    diplomacy = nullptr;
    delete ai;
    ai = nullptr;

    growthPool.clear();
    advancementModifiers = Modifiers();
    factionModifiers = Modifiers();
    attributes.clear();
    producableUnitSpecs.clear();
    advancementDurations.clear();
    advancements.clear();
    completedAdvancements.clear();
    contacts.clear();
    credits = 20.0;
    defeated = false;
    disabledFormerOrders.clear();
    discoveredFeatures.clear();
    discoveredUnitTypes.clear();
    eliminated = false;
    era = 0;
    exploredTerritories.clear();
    ++exploredResets;
    food = 10.0;
    foodPenalty = 0.0;
    headquarters = nullptr;
    minerals = 10.0;
    mineralsPenalty = 0.0;
    modifiers = Modifiers();
    researchProgress.clear();
    researchLeftOver = 0.0;
    researchingTechnology = nullptr;
    revealedTerritories.clear();
    sentEvents.clear();
    sightedTerritories.clear();
    ++sightedChanges;
    startTerritory = nullptr;
    taxRate = 10;
    technologies.clear();
    travelOnWater = false;
    winner = false;
    recordedOperations.clear();

    // The owned objects in the constructor's order, each as a new player
    // gets it.
    ai = new ai::AI(*this);
    diplomacy = new Diplomacy(*this);
    reportScheduler = new ReportScheduler(*this);
    statistics = new Statistics(*this);
    setFaction(faction);
    unitDesignManager = new UnitDesignManager(*this, world.getUnitDesignFactory());
}

} // namespace tarsune::world
