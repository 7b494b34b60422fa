/*
 * Builds one fixed table that says, for each event type code, whom the event is raised for, how
 * many texts it carries and which fields its payload holds. A row's position in makeTypes is its
 * code, so the order of the rows has to agree with the names that Event keeps by code. getAll
 * builds the table on its first call, get picks one description out of it, and check walks that
 * description's field list over the raw bytes of an event. Nothing changes the table once it is
 * built, so references to its entries stay valid.
 */
#include "game/World/EventType.h"

#include <algorithm>
#include <optional>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/Event.h"
#include "game/World/Reward.h"
#include "game/World/World.h"

namespace tarsune::world {

namespace {

using Receiver = EventType::Receiver;
using Field = EventType::Field;

// An empty list is a rule too: check then refuses a payload of even one byte.
const std::vector<Field> NO_PAYLOAD;
// Field order is byte order. A pair takes 2 bytes, one for each player.
const std::vector<Field> PAIR{Field::PLAYER_ID, Field::PLAYER_ID};
const std::vector<Field> PLAYER{Field::PLAYER_ID};
const std::vector<Field> TERRITORY{Field::TERRITORY_ID};
// Takes 6 bytes, 2 for the city and then 4 for the territory. Swapping the two fields would keep
// the length, so check would still accept the payload while splitting it at the wrong place.
const std::vector<Field> CITY{Field::CITY_ID, Field::TERRITORY_ID};
const std::vector<Field> UNIT{Field::UNIT_ID, Field::TERRITORY_ID};
const std::vector<Field> OPERATION{Field::OPERATION_ID};
// Has no fixed width: the reward's own decoder takes what it needs, and check then wants nothing
// left over.
const std::vector<Field> REWARD{Field::REWARD};

// The texts of unit damage, of a fight, of city damage and of a razing.
constexpr unsigned int UNIT_DAMAGE = 6;
// Four rows below share this count, so changing it changes all four types at once.
constexpr unsigned int FIGHT = 9;
constexpr unsigned int CITY_DAMAGE = 4;
constexpr unsigned int RAZING = 2;

// Each call of add hands out the next code: the first row is 0, the seven discoveries are 12 to 18
// and the last row is 91. Inserting, removing or swapping rows renumbers the ones behind them, and
// a stored code would then mean another type.
std::vector<EventType> makeTypes() {
    std::vector<EventType> types;
    // The count serves only to reserve storage here. Which codes exist is decided by the rows
    // below, so the two have to be kept in step.
    types.reserve(Event::TYPE_COUNT);
    auto add = [&types](Receiver receiver, unsigned int strings, const std::vector<Field>& payload,
                        std::optional<unsigned int> stringsMin = std::nullopt) {
        // The size is read before the new entry goes in, so it equals that entry's index. Without
        // stringsMin the minimum equals the count, which makes the number of texts exact.
        types.emplace_back(static_cast<unsigned int>(types.size()), receiver, strings, payload,
                           stringsMin.value_or(strings));
    };
    add(Receiver::DIPLOMATIC_PAIR, 0, PAIR);      // AllianceEntered
    add(Receiver::DIPLOMATIC_PAIR, 0, PAIR);      // AllianceTerminated
    add(Receiver::PLAYER, 2, CITY);               // BuildingDismantled
    add(Receiver::PLAYER, 2, CITY);               // BuildingProductionComplete
    add(Receiver::PLAYER, CITY_DAMAGE, TERRITORY); // CityAttackedByUnit
    add(Receiver::PLAYER, 2, TERRITORY);          // CityCapturedByPlayer
    add(Receiver::PLAYER, CITY_DAMAGE, TERRITORY); // CityDamagedByOther
    add(Receiver::PLAYER, 1, CITY);               // CityGrown
    add(Receiver::PLAYER, RAZING, TERRITORY);     // CityRazedByOther
    add(Receiver::PLAYER, RAZING, TERRITORY);     // CityRazedByUnit
    add(Receiver::PLAYER, 0, PLAYER);             // ContactEstablished
    add(Receiver::DIPLOMATIC_PAIR, 0, PAIR);      // Denounced
    // Seven types of the same form in a row; the loop count is what keeps EnemyDetected at code
    // 19.
    for (unsigned int i = 0; i < 7; ++i) {
        add(Receiver::PLAYER, 1, NO_PAYLOAD); // DiscoveredAdvancement to DiscoveredWeaponType
    }
    add(Receiver::PLAYER, 2, TERRITORY);                // EnemyDetected
    add(Receiver::RESEARCHER_AND_CONTACTS, 0, PLAYER);  // Era1Entered
    add(Receiver::RESEARCHER_AND_CONTACTS, 0, PLAYER);  // Era2Entered
    add(Receiver::PLAYER, 1, TERRITORY);                // FeatureDiscovered
    add(Receiver::PLAYER, 2, TERRITORY);                // ImprovementLost
    add(Receiver::PLAYER, 1, TERRITORY);                // LifeformDiscovered
    add(Receiver::DIPLOMATIC_PAIR, 0, PAIR);            // NonAggressionEntered
    add(Receiver::DIPLOMATIC_PAIR, 0, PAIR);            // NonAggressionTerminated
    add(Receiver::PLAYER, 2, OPERATION);                // OperationProductionComplete
    add(Receiver::PLAYER, CITY_DAMAGE, TERRITORY);      // OtherDamagedCity
    add(Receiver::PLAYER, UNIT_DAMAGE, UNIT);           // OtherDamagedUnit
    add(Receiver::PLAYER, UNIT_DAMAGE, UNIT);           // OtherKilledUnit
    add(Receiver::PLAYER, RAZING, TERRITORY);           // OtherRazedCity
    add(Receiver::PLAYER, 1, NO_PAYLOAD);               // OutOfResource
    add(Receiver::DIPLOMATIC_PAIR, 0, PAIR);            // PeaceEntered
    // A type that is not raised still needs its row, since dropping it would shift every later
    // code down by one. check accepts such an event only without texts and payload.
    add(Receiver::NONE, 0, NO_PAYLOAD);                 // PlayerProducedItem
    add(Receiver::DIPLOMATIC_PAIR, 0, PAIR);            // Praised
    add(Receiver::PLAYER, 1, NO_PAYLOAD);               // ResearchComplete
    add(Receiver::PLAYER, FIGHT, UNIT);                 // UnitAttackedByUnit
    add(Receiver::PLAYER, CITY_DAMAGE, TERRITORY);      // UnitAttackedCity
    add(Receiver::PLAYER, FIGHT, UNIT);                 // UnitAttackedUnit
    add(Receiver::PLAYER, 2, CITY);                     // UnitCapturedCity
    add(Receiver::PLAYER, UNIT_DAMAGE, UNIT);           // UnitDamagedByOther
    add(Receiver::PLAYER, 1, TERRITORY);                // UnitDisbanded
    add(Receiver::PLAYER, RAZING, TERRITORY);           // UnitRazedCity
    add(Receiver::PLAYER, UNIT_DAMAGE, UNIT);           // UnitKilledByOther
    add(Receiver::PLAYER, FIGHT, UNIT);                 // UnitKilledByUnit
    add(Receiver::PLAYER, FIGHT, UNIT);                 // UnitKilledUnit
    add(Receiver::PLAYER, 3, UNIT);                     // UnitProductionComplete
    add(Receiver::DIPLOMATIC_PAIR, 0, PAIR);            // WarEntered
    add(Receiver::PLAYER, 2, NO_PAYLOAD);               // FlavorAlienAggressionImminent
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorAlienGenocideComplete
    add(Receiver::NONE, 0, NO_PAYLOAD);                 // FlavorAlienSighted
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorAllianceForged
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorCityBuilt
    // Each razing, naming its city; saved games of before hold it without.
    add(Receiver::PLAYER, 1, NO_PAYLOAD, 0u);           // FlavorCityRazedByAliens
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorCityUnrest
    add(Receiver::OTHER_PLAYERS, 0, NO_PAYLOAD);        // FlavorEconomyDefeat
    add(Receiver::PLAYER, 0, NO_PAYLOAD);               // FlavorEconomyVictory
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorEliminatedFaction
    add(Receiver::PLAYER, 0, NO_PAYLOAD);               // FlavorEliminationDefeat
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorEmpirePollutionThresholdReached
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorEnemyCityCaptured
    add(Receiver::PLAYER, 0, NO_PAYLOAD);               // FlavorEra1Entered
    add(Receiver::PLAYER, 0, NO_PAYLOAD);               // FlavorEra2Entered
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorExploringTheRuin
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorHiveCleared
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorLostCityControl
    // Unlike the economy and research defeats, this one leaves the natives out.
    add(Receiver::OTHER_NON_NATIVE_PLAYERS, 0, NO_PAYLOAD); // FlavorMilitaryDefeat
    add(Receiver::PLAYER, 0, NO_PAYLOAD);               // FlavorMilitaryVictory
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorObservatoryExplored
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorPlanetFullyExplored
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorPopulationLimitReached
    add(Receiver::OTHER_PLAYERS, 0, NO_PAYLOAD);        // FlavorResearchDefeat
    add(Receiver::PLAYER, 0, NO_PAYLOAD);               // FlavorResearchVictory
    add(Receiver::NONE, 0, NO_PAYLOAD);                 // FlavorRuinInSight
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorSpecialAlienKilled
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorWarDeclared
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorWeBuiltBlackHoleGenerator
    add(Receiver::ONCE, 0, NO_PAYLOAD);                 // FlavorWeBuiltNuclearLaunchCenter
    add(Receiver::PLAYER, 0, NO_PAYLOAD);               // FlavorWelcome
    add(Receiver::OTHER_PLAYERS, 0, PLAYER);            // NewsBlackHoleGeneratorBuilt
    add(Receiver::EVERY_PLAYER, 0, PLAYER);             // NewsEconomyVictoryNear
    add(Receiver::OTHER_PLAYERS, 0, PLAYER);            // NewsFactionEliminated
    // The one news type that names no player, hence the empty payload where its neighbours carry 1
    // byte.
    add(Receiver::EVERY_PLAYER, 0, NO_PAYLOAD);         // NewsGlobalPollutionThresholdReached
    add(Receiver::EVERY_PLAYER, 0, PLAYER);             // NewsMilitaryVictoryNear
    add(Receiver::OTHER_PLAYERS, 0, PLAYER);            // NewsNuclearLaunchCenterBuilt
    add(Receiver::EVERY_PLAYER, 0, PLAYER);             // NewsResearchVictoryNear
    add(Receiver::PLAYER, 0, REWARD);                   // RewardHiveDestroyed
    add(Receiver::PLAYER, 0, REWARD);                   // RewardRuinExplored
    add(Receiver::PLAYER, 0, REWARD);                   // RewardSunkenRuinExplored
    // The last two rows stand outside the grouping by name. Adding at the end leaves the codes
    // before it alone, while moving this row up among the other city types would renumber
    // everything after it.
    add(Receiver::PLAYER, 1, CITY);                     // CityStarving
    // Accepts 1 or 2 texts; the payload is the same 6 bytes in either case.
    add(Receiver::PLAYER, 2, UNIT, 1);                  // UnitMoveBlocked
    return types;
}

} // namespace

// The payload list comes in by value and is moved into the member, so each type owns its copy of a
// list that many rows share. The minimum is capped at the count: a minimum of 3 with a count of 2
// is stored as 2, which keeps the range that check tests from being empty.
EventType::EventType(unsigned int code, Receiver receiver, unsigned int stringCount, std::vector<Field> payload,
                     unsigned int stringCountMin)
    : code(code),
      payload(std::move(payload)),
      receiver(receiver),
      stringCount(stringCount),
      stringCountMin(std::min(stringCountMin, stringCount)) {}

// The local static is built once, on the first call. makeTypes reads the field lists at the top of
// this file, so that first call has to come after they are initialised, not from the initialiser
// of a global elsewhere.
const std::vector<EventType>& EventType::getAll() {
    static const std::vector<EventType> types = makeTypes();
    return types;
}

const EventType& EventType::get(unsigned int code) {
    const std::vector<EventType>& types = getAll();
    // The code is unsigned, so a negative number converted on the way in arrives as a huge one and
    // is refused here as well.
    if (code >= types.size()) {
        ORVEK_THROW("Event type " + orvek::core::toString(code) + " does not exist.");
    }
    return types[code];
}

// Must match the widths the raiser writes, because check cuts the payload by these numbers alone.
unsigned int EventType::getWidth(Field field) {
    switch (field) {
    case Field::PLAYER_ID:
        return 1;
    case Field::CITY_ID:
    case Field::UNIT_ID:
    case Field::OPERATION_ID:
        return 2;
    case Field::TERRITORY_ID:
        return 4;
    case Field::REWARD:
        break;
    }
    // Reached for a reward, whose length is known only after decoding it.
    return 0;
}

// The name is looked up by code and not stored in the table, which is why a shifted row would also
// get another type's name.
const std::string& EventType::getName() const {
    return Event::NAME_MAP.at(code);
}

// Tests the number of texts first, then consumes the payload field by field in table order, and
// last makes sure that nothing remains. It returns normally only if all of this fits.
void EventType::check(const std::vector<std::string>& strings, const std::string& data) const {
    const std::string what = "Event of type " + getName();
    // Both bounds are inclusive: FlavorCityRazedByAliens passes with 0 or 1 text and fails with 2.
    // For a type with a range the message names the upper bound.
    if (strings.size() > stringCount || strings.size() < stringCountMin) {
        ORVEK_THROW(what + " carries " + orvek::core::toString(static_cast<unsigned int>(strings.size())) +
                    " texts instead of " + orvek::core::toString(stringCount) + ".");
    }
    orvek::core::Packet packet(data);
    for (Field field : payload) {
        // Has to come before the width test: a reward's width is 0, so it would pass that test and
        // be decoded as a number of no bytes.
        if (field == Field::REWARD) {
            Reward reward;
            if (!reward.deserialize(packet)) {
                ORVEK_THROW(what + " carries a malformed reward.");
            }
            continue;
        }
        unsigned int value = 0;
        const unsigned int width = getWidth(field);
        // Tested before decoding, so that decode finds all its bytes. A unit payload of 5 bytes
        // passes for the unit ID, then fails here with 3 left where the territory needs 4.
        if (packet.getRemaining() < width) {
            ORVEK_THROW(what + " carries a payload that ends early.");
        }
        packet.decode(value, width);
        // Valid slots run from 0 to PLAYERS_MAX - 1. For the other IDs only the width is tested
        // here, not whether the object exists.
        if (field == Field::PLAYER_ID && value >= static_cast<unsigned int>(World::PLAYERS_MAX)) {
            ORVEK_THROW(what + " names player " + orvek::core::toString(value) + ", which lies outside the table.");
        }
    }
    // Catches the opposite case: a unit payload of 7 bytes decodes fully and leaves 1 byte over.
    if (packet.getRemaining() != 0) {
        ORVEK_THROW(what + " carries " + orvek::core::toString(static_cast<unsigned int>(packet.getRemaining())) +
                    " payload bytes too many.");
    }
}

} // namespace tarsune::world
