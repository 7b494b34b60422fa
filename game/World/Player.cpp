/*
 * Keeps one player's state and carries it through the game: research becomes technologies, and the
 * faction and advancements become modifiers, attributes and, for computer players on the server,
 * the list of unit specs they can produce. Those derived values are rebuilt by refreshModifiers
 * and refreshProducables, which have to run after their sources change. The lists of units and
 * cities are not stored but filtered from the world's tables at each request. Records leave
 * through serialize and return in two steps, read into a Record and then apply, with the pass
 * deciding which parts are present.
 */
#include "game/World/Player.h"

#include <algorithm>

#include "engine/Core/Color.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/AI/AI.h"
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
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/FeatureManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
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
#include "game/World/UnitType.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

// These maxima are also the limits that read hands over for the bytes of a record, so lowering one
// narrows what older records may contain. ERA_MAX matches the highest era completeResearch can
// set.
const unsigned int Player::DIFFICULTY_MAX = 5;
const unsigned int Player::ERA_MAX = 2;
const unsigned int Player::STRATEGIES_MAX = 256;
const unsigned int Player::TAX_RATE_MAX = 20;

// Construction, name, faction, colours and operations.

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
    // The helpers receive a reference to a player that is still being built: while they are
    // constructed the faction is null, the modifiers are empty and the design manager does not
    // exist yet.
    ai = new ai::AI(*this);
    diplomacy = new Diplomacy(*this);
    reportScheduler = new ReportScheduler(*this);
    statistics = new Statistics(*this);
    // An empty faction name means no faction. The refresh of producible specs that setFaction
    // triggers returns at once here, because aiControlled is still false; the list is filled by a
    // later refresh.
    setFaction(factionName.empty() ? nullptr : &world.getFactionManager().get(factionName));
    unitDesignManager = new UnitDesignManager(*this, world.getUnitDesignFactory());
}

Player::~Player() {
    // The path finder is not made by the constructor and may still be null, which delete accepts.
    // The other helpers go in the reverse order of their creation, so a helper made later never
    // outlives one made before it.
    delete pathfinder;
    delete unitDesignManager;
    delete statistics;
    delete reportScheduler;
    delete diplomacy;
    delete ai;
}

std::string Player::getName() const {
    // The stored name stays untouched behind this answer. Since serialize writes getName(), the
    // record of a computer player carries "AI" and apply stores that as the name on the receiving
    // side.
    return aiControlled ? "AI" : name;
}

std::string Player::getFactionName() const {
    return faction == nullptr ? std::string() : faction->getName();
}

bool Player::isNative() const {
    return faction != nullptr && faction->isNative();
}

void Player::setFaction(const Faction* value) {
    // The faction has to be in place before the two refreshes, which both read it. Code that
    // assigns the member directly, as apply does, has to run them itself.
    faction = value;
    refreshModifiers();
    refreshProducables();
}

const orvek::core::Color& Player::getColor() const {
    return faction == nullptr ? orvek::core::Color::WHITE : faction->getColor();
}

bool Player::isController() const {
    // The controller is handed out as a reference, so its presence is asked first.
    return world.hasController() && &world.getController() == this;
}

const orvek::core::Color& Player::getPingColor() const {
    // Both limits belong to the outer colours: 0.05 is still green, 0.06 is yellow and 0.5 is
    // already red.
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
    // The table can hold empty slots, hence the null test. The result follows table order and is a
    // copy, so it may be walked while operations are added to or removed from the table.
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
        // hasType guards getType, which returns a reference and is reached only for operations
        // that have a type. Operations in any state other than IDLE are left out.
        if (operation->hasType() && operation->getType().getCategory() == category &&
            operation->hasState(Operation::IDLE)) {
            operations.push_back(operation);
        }
    }
    return operations;
}

// The record.

namespace {

// Stands for "no headquarters" in a record. City IDs are written in 16 bits, so a real city needs
// an ID below 65535 to be told apart from it.
constexpr unsigned short NO_CITY = 0xFFFF;
// Stands for "no start territory", in the record as well as in the Record that read returns; the
// calculated ID of an old stream is kept below it.
constexpr unsigned int NO_TERRITORY = 0xFFFFFFFF;

// Writes the names of a set of definitions, sorted by name.
template <typename Container>
void writeNames(orvek::core::Packet& packet, const Container& items) {
    // Sorting makes the bytes depend on the contents alone, not on the order in which the
    // container yields its items. The count has 16 bits, so 65535 names are the most a list can
    // carry.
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
    // The element type is whatever pointer the manager's get leads to. The call inside decltype is
    // never carried out, so no entry with an empty name is looked up.
    std::vector<decltype(&manager.get(std::string()))> result;
    const unsigned int count = in.read16();
    for (unsigned int i = 0; i < count; ++i) {
        result.push_back(&manager.get(in.readText()));
    }
    return result;
}

void writeIDs(orvek::core::Packet& packet, const std::set<unsigned int>& ids) {
    // A std::set iterates in ascending order, so equal sets produce equal bytes. readIDs expects
    // this layout: a 16-bit count followed by 32-bit IDs.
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
        // The check comes before the ID is stored, so a caller never sees a list with an unknown
        // ID in it. Duplicates pass and are left to the caller's container.
        if (!context.has(table, id)) {
            ORVEK_THROW(std::string(kind) + " with ID " + orvek::core::toString(id) + " does not exist.");
        }
        result.push_back(id);
    }
    return result;
}

std::set<unsigned int> readTerritoryIDs(RecordReader& in, const RecordContext& context) {
    const std::vector<unsigned int> ids = readIDs(in, context, RecordContext::TERRITORY, "Territory");
    // The set drops repeated IDs and sorts them: 7, 3, 7 becomes 3, 7.
    return std::set<unsigned int>(ids.begin(), ids.end());
}

// The definitions of a record as a set in name order.
template <typename T>
SetByName<T> toSet(const std::vector<T*>& items) {
    // The vector's order is lost and a definition named twice appears once.
    return SetByName<T>(items.begin(), items.end());
}

} // namespace

void Player::serialize(orvek::core::Packet& packet, unsigned int pass) {
    // Each pass has its own layout, and read has to take the fields in exactly this order. PARTIAL
    // is the explored territories alone. FULL is identity, references, reports and ping. VALUES is
    // identity, history and reports. REFERENCES is references, the player's own references and
    // reports. Any other pass carries the reports only. A field added to one side needs its
    // counterpart at the same position on the other.
    if (pass == Serializer::Pass::PARTIAL) {
        writeIDs(packet, exploredTerritories);
        return;
    }
    const bool full = pass == Serializer::Pass::FULL;
    if (full || pass == Serializer::Pass::VALUES) {
        // Difficulty, era and tax rate travel as single bytes, which their maxima of 5, 2 and 20
        // fit easily; a maximum above 255 would need a wider field here and in read.
        packet << getName() << getFactionName() << admin << humanControlled << aiControlled
               << static_cast<unsigned char>(difficulty) << ready << defeated << eliminated << winner
               << static_cast<unsigned char>(era) << static_cast<unsigned char>(taxRate) << food << minerals
               << researchLeftOver << credits;
        writeNames(packet, advancements);
    }
    if (pass == Serializer::Pass::VALUES) {
        // The history of the player goes into VALUES but not into FULL, so a receiver of a FULL
        // record keeps whatever events, durations and discoveries it had.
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
        // Both branches are unsigned short, so the field takes the same width with or without a
        // headquarters.
        packet << (headquarters == nullptr ? NO_CITY : static_cast<unsigned short>(headquarters->getID()));
        writeIDs(packet, revealedTerritories);
        // Contacts are written by ID because the players they point at may not exist on the
        // reading side until their own records are applied; apply turns the IDs back into
        // pointers.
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
    // Covers the passes without a block of their own, such as LINKS. The three excluded passes
    // have written their reports above, and writing them again would shift everything that
    // follows.
    if (!full && pass != Serializer::Pass::VALUES && pass != Serializer::Pass::REFERENCES) {
        reportScheduler->serialize(packet, pass);
    }
}

// Decodes a record without touching the player: everything lands in the returned Record, and its
// flags tell apply which groups were present. The flags are derived from the pass in the same way
// as the conditions in serialize.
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
    // FULL and VALUES share the identity block, FULL and REFERENCES the references block. The
    // explored territories come with PARTIAL and REFERENCES, so a FULL record does not replace
    // them.
    record.identity = full || pass == Serializer::Pass::VALUES;
    record.values = pass == Serializer::Pass::VALUES;
    record.references = full || pass == Serializer::Pass::REFERENCES;
    record.ownReferences = pass == Serializer::Pass::REFERENCES;
    record.explored = record.ownReferences;
    record.ping = full;
    if (record.identity) {
        std::string factionName;
        packet >> record.name >> factionName >> record.admin >> record.humanControlled >> record.aiControlled;
        // The stream is checked before the faction name is used, so that a record cut short is
        // noticed before the lookup and not taken for a player without a faction.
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
            // The valid types run from 0 to TYPE_COUNT - 1. Repeated types collapse in the set, as
            // sentEvents only records whether a type was sent.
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
            // The pairs stay in a list here and are turned into a map by apply, where a later
            // entry for the same advancement replaces an earlier one.
            record.advancementDurations.emplace_back(&world.getAdvancementManager().get(name), turns);
        }
        record.discoveredFeatures = readNames(in, world.getFeatureManager());
        record.discoveredUnitTypes = readNames(in, world.getUnitTypeManager());
    }
    if (record.references) {
        packet >> record.headquarters;
        in.check();
        // The city's ID is passed to the context as a reference and not tested on the spot as
        // territories and contacts are. The marker for no headquarters is left out, since it names
        // no city.
        if (record.headquarters != NO_CITY) {
            context.noteReference(RecordContext::CITY, record.headquarters, "headquarters city");
        }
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
        // An empty name is how serialize writes "nothing is being researched", so it must not
        // reach the lookup.
        record.researchingTechnology = researching.empty() ? nullptr : world.getTechnologyManager().contains(researching);
    }
    if (record.ownReferences) {
        // These fields come after the shared references because serialize writes them in that
        // order; they exist in REFERENCES records only.
        record.exploredTerritories = readTerritoryIDs(in, context);
        const auto technologies = readNames(in, world.getTechnologyManager());
        record.technologies.assign(technologies.begin(), technologies.end());
        if (context.getVersion() == "1.0.0") {
            // Streams of that version carry no start territory: the player
            // starts at the centre of the map.
            orvek::core::Vector centre = context.getDimension() * 0.5f;
            // With an odd dimension the half has a fraction, and rounding gives whole tile
            // coordinates before they are turned into an ID.
            centre.roundComponents();
            const orvek::core::Vector& dimension = context.getDimension();
            // IDs count row by row: on a map of 80 by 60 the centre is (40, 30) and the ID is 30 *
            // 80 + 40 = 2440. The sum is made in double so that large dimensions cannot wrap an
            // integer.
            const double id = static_cast<double>(centre.getY()) * static_cast<double>(dimension.getX()) +
                              static_cast<double>(centre.getX());
            // The range is tested before the cast, since converting a double outside the target's
            // range is undefined. The negated comparison also rejects NaN, and the upper limit
            // keeps the result from equalling NO_TERRITORY.
            if (!(id >= 0.0) || id >= 4294967295.0 ||
                !context.has(RecordContext::TERRITORY, static_cast<unsigned int>(id))) {
                ORVEK_THROW("Territory with coordinates " + centre.toString() + " does not exist.");
            }
            record.startTerritory = static_cast<unsigned int>(id);
        } else {
            packet >> record.startTerritory;
            in.check();
            // Unlike an unknown explored territory, which throws, an unknown start territory is
            // accepted and becomes none. This also covers NO_TERRITORY itself, the value written
            // for a player without a start.
            if (!context.has(RecordContext::TERRITORY, record.startTerritory)) {
                record.startTerritory = NO_TERRITORY;
            }
        }
    }
    if (!ReportScheduler::read(packet, pass, record.reports)) {
        in.check();
    }
    // The ping is last in the stream, behind the reports, so it can be read only after the reports
    // have been consumed.
    if (record.ping) {
        record.pingValue = in.readFinite("ping");
    }
    return record;
}

// Takes over the groups that the record holds and leaves all others as they were. Members are
// assigned directly rather than through setters such as setFaction, which keeps the derived values
// from being rebuilt while half of the record is still missing.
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
        // The map is emptied first, so an advancement missing from the record has no duration left
        // over from before.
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
        // Revealed territories count as explored. In a FULL record this merge is all that happens
        // to the explored set; in a REFERENCES record the set is replaced further down by the
        // record's own list.
        exploredTerritories.insert(revealedTerritories.begin(), revealedTerritories.end());
        // Contacts are rebuilt as pointers from the IDs. A player who is no longer in the table is
        // skipped, so the set holds no null.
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
        // The set is replaced, not merged, so territories can also leave it. The counter rises
        // with each replacement and lets an observer tell this from mere growth; the merge of
        // revealed territories above does not raise it.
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
    // The whole record is read before any of it is applied. When read throws on a bad ID or name,
    // the player still has the state it had before the call.
    apply(read(packet, pass, context));
}

// Research and advancements.

void Player::addTechnology(Technology& technology) {
    // The set ignores a technology that is already there, but both refreshes run regardless.
    // completeResearch relies on them having finished before it announces the result.
    technologies.insert(&technology);
    refreshModifiers();
    refreshProducables();
}

double Player::getResearch() const {
    // Left-over points count toward whatever is being researched: with 3 left over and 12 in
    // progress the answer is 15. Without a target, or with one that has no progress yet, it is 3.
    double research = researchLeftOver;
    if (researchingTechnology != nullptr) {
        // find is used because the method is const and a missing entry just means no progress; a
        // lookup must not create one.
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
    // A target whose requirements are not met is ignored without a message, and the current
    // research goes on. Null always passes and stops research. Progress on the former target stays
    // in researchProgress, so returning to it continues where it ended.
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
    // The cost is asked with this player, so it may differ from the figure
    // getAccumulatedResearchCost sums up, which is asked without one.
    const double cost = target.getCost(&world.getParameters(), this);
    if (research >= cost) {
        // The surplus is kept for the next target. With 30 in progress, 15 left over and a cost of
        // 40, research is 45, the technology completes and 5 remain. Only one technology can
        // complete per call, as the target is cleared afterwards.
        researchLeftOver = research - cost;
        completeResearch(target);
        researchingTechnology = nullptr;
        researchProgress.erase(&target);
        return;
    }
    // Below the cost, a human player's left-over points are moved into the target's progress: 30
    // and 15 become 45 and 0. A computer player's points stay in the pool, so they remain
    // available if it changes its target. The sum from getResearch is the same either way.
    if (!aiControlled) {
        researchProgress[&target] += researchLeftOver;
        researchLeftOver = 0.0;
    }
}

void Player::completeResearch(Technology& technology) {
    // A technology the player already has causes no events, no era change and no refresh.
    if (technologies.count(&technology) != 0) {
        return;
    }
    const unsigned int tier = technology.getTier();
    bool eraChanged = false;
    // The era follows the tier and never goes back. A tier 1 technology lifts era 0 to 1; a tier 2
    // technology lifts era 0 or 1 straight to 2. A further technology of a tier already reached
    // changes nothing.
    if (era == 0 && tier == 1) {
        era = 1;
        eraChanged = true;
    } else if (era <= 1 && tier == 2) {
        era = 2;
        eraChanged = true;
    }
    EventManager& events = world.getEventManager();
    // The player and its contacts get different event types for the same step. Both are raised
    // before the technology is added, so a handler that runs at once sees the new era but not yet
    // the technology.
    if (eraChanged) {
        events.raise(era == 1 ? Event::FlavorEra1Entered : Event::FlavorEra2Entered, static_cast<int>(getID()));
        orvek::core::Packet data;
        data.encode(getID(), 1);
        events.raiseForContactsOf(era == 1 ? Event::Era1Entered : Event::Era2Entered, *this, &data);
    }
    addTechnology(technology);
    // The pair is a local whose address goes out with the message, so a receiver that needs it
    // after this method returns has to copy it.
    std::pair<Player*, Technology*> completed(this, &technology);
    world.sendMessage(WorldMessage::RESEARCH_COMPLETED, &completed);
    events.raise(Event::ResearchComplete, static_cast<int>(getID()), {technology.getName()});
    const Sorter& sorter = world.getSorter();
    // Each kind of definition is tested separately because each has its own event type.
    // getNewOptions takes the technology out of the player's set while it compares and puts it
    // back, so the calls do not influence one another.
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
            // A city without a territory has no tile to redraw and is passed over.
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
        // Hidden technologies are left out even when their requirements are met. The result keeps
        // the sorter's order.
        if (!entity.isHidden() && technologies.count(technology) == 0 && entity.getRequirements().isSatisfied(*this)) {
            result.push_back(technology);
        }
    }
    return result;
}

void Player::removeTechnology(Technology& technology) {
    // Removing a technology the player lacks does nothing. No refresh follows, so producible specs
    // stay as last computed.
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
        // Null instead of the player asks for the cost without reference to anyone in particular.
        cost += technology->getCost(&world.getParameters(), nullptr);
    }
    return cost;
}

template <typename T>
std::vector<T*> Player::getNewOptions(const std::vector<T*>& list, Technology& technology) {
    // Finds what exactly this technology unlocks by testing each candidate twice, once without it
    // and once with it. Given one that needs only this technology, one that also needs something
    // the player lacks and one that needs nothing, just the first is returned. The player's set is
    // changed during the tests, so nothing else may read it meanwhile.
    const bool owned = technologies.count(&technology) != 0;
    std::vector<T*> options;
    for (T* candidate : list) {
        const TieredEntity& entity = *candidate;
        // The erase belongs inside the loop: the candidate before may have left the technology
        // inserted for its second test.
        technologies.erase(&technology);
        // Available without the technology means it is no news. The modifiers are not rebuilt
        // between the two tests, so a difference can come only from the set of technologies.
        if (entity.getRequirements().isSatisfied(*this)) {
            continue;
        }
        technologies.insert(&technology);
        if (entity.getRequirements().isSatisfied(*this)) {
            options.push_back(candidate);
        }
    }
    // What the loop leaves behind depends on how its last candidate ended, so the original
    // membership is restored explicitly.
    if (owned) {
        technologies.insert(&technology);
    } else {
        technologies.erase(&technology);
    }
    return options;
}

// The template's body is in this file, so code elsewhere can link only against the types
// instantiated here. A new kind of option needs its own line.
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
    // The lists are joined as pointers to the common base, so one call tests them all. The result
    // keeps this order of kinds and, within a kind, the sorter's order.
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
    // One event per entry, so an empty list raises none.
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
    // One pass over all advancements. One that depends on a later entry of the same list is not
    // reconsidered after that entry is acquired and has to wait for the next call.
    for (Advancement* advancement : world.getAdvancementManager().getAll()) {
        const TieredEntity& entity = *advancement;
        // Completed advancements are excluded along with active ones, so an advancement whose time
        // has run out is not acquired again although its requirements still hold.
        if (advancements.count(advancement) != 0 || completedAdvancements.count(advancement) != 0 ||
            !entity.getRequirements().isSatisfied(*this)) {
            continue;
        }
        advancement->acquire(*this);
        advancements.insert(advancement);
        // A duration of 0 gets no entry in the map, and without an entry
        // proceedAdvancementDurations never ends the advancement.
        if (advancement->getDuration() != 0) {
            advancementDurations[advancement] = advancement->getDuration();
        }
        // Advancements examined later see this one's modifiers.
        refreshModifiers();
        refreshProducables();
    }
}

void Player::proceedAdvancementDurations() {
    // Expired entries are collected first, because erasing from the map inside the loop would
    // invalidate the iterator the loop stands on.
    std::vector<Advancement*> expired;
    for (auto& [advancement, turns] : advancementDurations) {
        // A duration of 3 goes to 2, then to 1, and ends on the third call; a duration of 1 ends
        // on the first. The counter thus never reaches 0.
        if (turns > 1) {
            --turns;
        } else {
            expired.push_back(advancement);
        }
    }
    for (Advancement* advancement : expired) {
        advancements.erase(advancement);
        advancementDurations.erase(advancement);
        // Moving the advancement here, rather than just dropping it, is what keeps
        // acquireAdvancements from granting it again.
        completedAdvancements.insert(advancement);
    }
    if (!expired.empty()) {
        refreshModifiers();
        refreshProducables();
    }
}

void Player::refreshModifiers() {
    // Everything is built anew from the advancements and the faction. The clears matter: adding to
    // the former contents would count every modifier once more with each refresh.
    advancementModifiers.clear();
    for (const Advancement* advancement : advancements) {
        advancementModifiers.addModifiers(advancement->getModifiers());
    }
    factionModifiers.clear();
    if (faction != nullptr) {
        factionModifiers.addModifiers(faction->getModifiers());
    }
    // The two groups stay available separately, and this is their sum. It has to be complete
    // before the attributes are derived from it.
    modifiers.clear();
    modifiers.addModifiers(advancementModifiers);
    modifiers.addModifiers(factionModifiers);
    attributes.clear();
    modifiers.modifyAttributes(attributes);
    // A copy of one attribute, read last because hasAttribute must see the rebuilt attributes. It
    // is current only as of the latest refresh.
    travelOnWater = hasAttribute(Attribute::TRAVEL_ON_WATER);
}

void Player::refreshProducables() {
    // Only the server needs the list, and only for computer players with a faction. In all other
    // cases the method leaves the list as it is instead of emptying it, so its contents mean
    // nothing for a human player.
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
    // The strongest armour that both the player and the given spec qualify for, or null when there
    // is none.
    ArmorType* best = nullptr;
    double bestPower = 0.0;
    for (ArmorType* armor : world.getArmorTypeManager().getAll()) {
        const TieredEntity& entity = *armor;
        // The entry named BEST is skipped, so the search cannot return it as its own answer.
        if (armor->getName() == ArmorType::BEST || !entity.getRequirements().isSatisfied(*this) ||
            !entity.getRequirements().isSatisfied(spec)) {
            continue;
        }
        const double power = armor->getPowerPercent(this);
        // The null test lets the first candidate in even with a power of 0 or less. After that
        // only a greater power wins, so among equals the first in the manager's order stays.
        if (best == nullptr || power > bestPower) {
            best = armor;
            bestPower = power;
        }
    }
    return best;
}

// The start, elimination and the player's lists.

void Player::initialize() {
    // Has to come first: the calls on modifiers below apply what this refresh has gathered from
    // the faction and advancements.
    refreshModifiers();
    refreshProducables();
    modifiers.modifyTechnologies(*this);
    modifiers.modifyCredits(credits);
    setSightedTerritories();
    diplomacy->initialize();
}

void Player::setEliminated(bool value) {
    eliminated = value;
    // Setting the flag back to false restores neither pacts nor units.
    if (value) {
        diplomacy->terminateAllPactsAfterElimination();
        disbandAllUnits();
    }
}

void Player::disbandAllUnits() {
    // getUnits returns a list of its own, so disband may alter the world's unit table without
    // disturbing this loop.
    for (Unit* unit : getUnits()) {
        unit->disband(false);
    }
}

std::vector<City*> Player::getCities() const {
    std::vector<City*> cities;
    // The result is in table order. getClosestCity and relocateHeadquarters depend on that to
    // settle ties the same way each time.
    for (City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == this) {
            cities.push_back(city);
        }
    }
    return cities;
}

std::vector<City*> Player::getCitiesSorted() const {
    std::vector<City*> cities = getCities();
    // A stable sort leaves cities that compare equal in table order, which makes the list
    // repeatable.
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
        // Destroyed units can still be in the table and are filtered here, which spares every list
        // built on this one the test.
        if (unit != nullptr && unit->getPlayer() == this && !unit->isDestroyed()) {
            units.push_back(unit);
        }
    }
    return units;
}

std::vector<Unit*> Player::getUnits(unsigned int category) const {
    std::vector<Unit*> units;
    for (Unit* unit : getUnits()) {
        // A unit without a type belongs to no category and is left out.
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
    // Walks the table directly instead of getUnits, so isSelectable alone decides about a
    // destroyed unit.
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
    // A colonizer counts like a city: 3 cities and 2 colonizers give 5.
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
        // A city without a territory has no position to measure from. If every city is excluded or
        // unplaced, the result is null.
        if (excluded.count(city) != 0 || city->getTerritory() == nullptr) {
            continue;
        }
        const float distance = distanceTo(territory, *city->getTerritory());
        // The null test lets the first candidate through, so the initial distance of 0 is never
        // compared. Of two cities equally far away the first in table order stays.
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
        // The unit has to be both selectable and idle; one test does not stand in for the other.
        // hasTerritory protects the dereference below.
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
    // Keeps each operation once, in order of arrival. This list is filled by hand and is separate
    // from getOperations, which searches the world's table. It holds plain pointers, so an
    // operation must be removed before it is destroyed.
    if (std::find(recordedOperations.begin(), recordedOperations.end(), &operation) == recordedOperations.end()) {
        recordedOperations.push_back(&operation);
    }
}

void Player::removeOperation(Operation& operation) {
    const auto found = std::find(recordedOperations.begin(), recordedOperations.end(), &operation);
    // Removing an operation that was never recorded is harmless.
    if (found != recordedOperations.end()) {
        recordedOperations.erase(found);
    }
}

// The order by faction and by score.

namespace {

std::string factionDisplayName(const Player& player) {
    // Players without a faction compare as an empty name and therefore come before all named
    // factions.
    return player.getFaction() != nullptr ? player.getFaction()->getDisplayName() : std::string();
}

} // namespace

bool Player::LessByFaction::operator()(const Player* a, const Player* b) const {
    // Two players of the same faction count as equal, so a set ordered this way would keep only
    // one of them.
    return factionDisplayName(*a) < factionDisplayName(*b);
}

bool Player::LessByTotalScore::operator()(const Player* a, const Player* b) const {
    const double first = a->getStatistics().getTotalScore();
    const double second = b->getStatistics().getTotalScore();
    // Ascending: a score of 90 comes before 120. Exactly equal scores fall back to the faction's
    // name.
    if (first != second) {
        return first < second;
    }
    return LessByFaction()(a, b);
}

// Headquarters: the city that holds the headquarters building.

void Player::setHeadquarters(City* city, bool moveBuilding) {
    // Without moveBuilding only the pointer changes, for callers that have dealt with the building
    // themselves or do not want it touched.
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
    // The building leaves the former city before the pointer is overwritten, as the old location
    // is known only through it. With a null city the player ends up without a headquarters and
    // without the building.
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
        // The present headquarters is no candidate, so a player with no other city ends in the
        // null branch below.
        if (city == headquarters) {
            continue;
        }
        // A sixteenth of the population plus up to 8 for closeness. Population 32 at distance 2
        // gives 2 + 4 = 6 and beats population 48 at distance 8 with 3 + 1 = 4. Without a former
        // headquarters, or when either city lacks a territory, population alone decides.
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
        // Sent after the move, so receivers find the building in the new city. The player's own
        // message follows in both cases, including the loss of the headquarters.
        world.sendMessage(WorldMessage::CITY_CHANGED, best);
    }
    world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
}

} // namespace tarsune::world
