/*
 * Holds an event's fields and turns them into a packet body and back. Writing goes straight from
 * the fields, while reading takes two steps: read decodes and checks a whole body into a Record,
 * and apply then copies that record into an event. The stream operators join these steps. The byte
 * layout is shared by write and read, so a change to one needs the same change in the other.
 */
#include "game/World/Event.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/EventType.h"
#include "game/World/World.h"

namespace tarsune::world {

const std::string Event::DIRECTORY = "Events/";

// A new type code needs an entry here as well as a higher TYPE_COUNT: read accepts every code
// below TYPE_COUNT, and getName throws for one that this table lacks.
const std::unordered_map<unsigned int, std::string> Event::NAME_MAP = {
    {AllianceEntered, "AllianceEntered"},
    {AllianceTerminated, "AllianceTerminated"},
    {BuildingDismantled, "BuildingDismantled"},
    {BuildingProductionComplete, "BuildingProductionComplete"},
    {CityAttackedByUnit, "CityAttackedByUnit"},
    {CityCapturedByPlayer, "CityCapturedByPlayer"},
    {CityDamagedByOther, "CityDamagedByOther"},
    {CityGrown, "CityGrown"},
    {CityRazedByOther, "CityRazedByOther"},
    {CityRazedByUnit, "CityRazedByUnit"},
    {ContactEstablished, "ContactEstablished"},
    {Denounced, "Denounced"},
    {DiscoveredAdvancement, "DiscoveredAdvancement"},
    {DiscoveredArmorType, "DiscoveredArmorType"},
    {DiscoveredBuildingType, "DiscoveredBuildingType"},
    {DiscoveredDeviceType, "DiscoveredDeviceType"},
    {DiscoveredOperationType, "DiscoveredOperationType"},
    {DiscoveredUnitType, "DiscoveredUnitType"},
    {DiscoveredWeaponType, "DiscoveredWeaponType"},
    {EnemyDetected, "EnemyDetected"},
    {Era1Entered, "Era1Entered"},
    {Era2Entered, "Era2Entered"},
    {FeatureDiscovered, "FeatureDiscovered"},
    {ImprovementLost, "ImprovementLost"},
    {LifeformDiscovered, "LifeformDiscovered"},
    {NonAggressionEntered, "NonAggressionEntered"},
    {NonAggressionTerminated, "NonAggressionTerminated"},
    {OperationProductionComplete, "OperationProductionComplete"},
    {OtherDamagedCity, "OtherDamagedCity"},
    {OtherDamagedUnit, "OtherDamagedUnit"},
    {OtherKilledUnit, "OtherKilledUnit"},
    {OtherRazedCity, "OtherRazedCity"},
    {OutOfResource, "OutOfResource"},
    {PeaceEntered, "PeaceEntered"},
    {PlayerProducedItem, "PlayerProducedItem"},
    {Praised, "Praised"},
    {ResearchComplete, "ResearchComplete"},
    {UnitAttackedByUnit, "UnitAttackedByUnit"},
    {UnitAttackedCity, "UnitAttackedCity"},
    {UnitAttackedUnit, "UnitAttackedUnit"},
    {UnitCapturedCity, "UnitCapturedCity"},
    {UnitDamagedByOther, "UnitDamagedByOther"},
    {UnitDisbanded, "UnitDisbanded"},
    {UnitRazedCity, "UnitRazedCity"},
    {UnitKilledByOther, "UnitKilledByOther"},
    {UnitKilledByUnit, "UnitKilledByUnit"},
    {UnitKilledUnit, "UnitKilledUnit"},
    {UnitProductionComplete, "UnitProductionComplete"},
    {WarEntered, "WarEntered"},
    {FlavorAlienAggressionImminent, "FlavorAlienAggressionImminent"},
    {FlavorAlienGenocideComplete, "FlavorAlienGenocideComplete"},
    {FlavorAlienSighted, "FlavorAlienSighted"},
    {FlavorAllianceForged, "FlavorAllianceForged"},
    {FlavorCityBuilt, "FlavorCityBuilt"},
    {FlavorCityRazedByAliens, "FlavorCityRazedByAliens"},
    {FlavorCityUnrest, "FlavorCityUnrest"},
    {FlavorEconomyDefeat, "FlavorEconomyDefeat"},
    {FlavorEconomyVictory, "FlavorEconomyVictory"},
    {FlavorEliminatedFaction, "FlavorEliminatedFaction"},
    {FlavorEliminationDefeat, "FlavorEliminationDefeat"},
    {FlavorEmpirePollutionThresholdReached, "FlavorEmpirePollutionThresholdReached"},
    {FlavorEnemyCityCaptured, "FlavorEnemyCityCaptured"},
    {FlavorEra1Entered, "FlavorEra1Entered"},
    {FlavorEra2Entered, "FlavorEra2Entered"},
    {FlavorExploringTheRuin, "FlavorExploringTheRuin"},
    {FlavorHiveCleared, "FlavorHiveCleared"},
    {FlavorLostCityControl, "FlavorLostCityControl"},
    {FlavorMilitaryDefeat, "FlavorMilitaryDefeat"},
    {FlavorMilitaryVictory, "FlavorMilitaryVictory"},
    {FlavorObservatoryExplored, "FlavorObservatoryExplored"},
    {FlavorPlanetFullyExplored, "FlavorPlanetFullyExplored"},
    {FlavorPopulationLimitReached, "FlavorPopulationLimitReached"},
    {FlavorResearchDefeat, "FlavorResearchDefeat"},
    {FlavorResearchVictory, "FlavorResearchVictory"},
    {FlavorRuinInSight, "FlavorRuinInSight"},
    {FlavorSpecialAlienKilled, "FlavorSpecialAlienKilled"},
    {FlavorWarDeclared, "FlavorWarDeclared"},
    {FlavorWeBuiltBlackHoleGenerator, "FlavorWeBuiltBlackHoleGenerator"},
    {FlavorWeBuiltNuclearLaunchCenter, "FlavorWeBuiltNuclearLaunchCenter"},
    {FlavorWelcome, "FlavorWelcome"},
    {NewsBlackHoleGeneratorBuilt, "NewsBlackHoleGeneratorBuilt"},
    {NewsEconomyVictoryNear, "NewsEconomyVictoryNear"},
    {NewsFactionEliminated, "NewsFactionEliminated"},
    {NewsGlobalPollutionThresholdReached, "NewsGlobalPollutionThresholdReached"},
    {NewsMilitaryVictoryNear, "NewsMilitaryVictoryNear"},
    {NewsNuclearLaunchCenterBuilt, "NewsNuclearLaunchCenterBuilt"},
    {NewsResearchVictoryNear, "NewsResearchVictoryNear"},
    {RewardHiveDestroyed, "RewardHiveDestroyed"},
    {RewardRuinExplored, "RewardRuinExplored"},
    {RewardSunkenRuinExplored, "RewardSunkenRuinExplored"},
    {CityStarving, "CityStarving"},
    {UnitMoveBlocked, "UnitMoveBlocked"},
};

namespace {

// The receiver byte as a signed number: 255 is -1, every player.
int toReceiver(unsigned int value) {
    // Keeps the low byte and reads it as signed: -1 becomes 255 and then -1 again, 3 stays 3, 259
    // becomes 3 and 200 becomes -56.
    return static_cast<signed char>(static_cast<unsigned char>(value & 0xFFu));
}

} // namespace

// The ID starts as the largest unsigned value, which lies above EventManager::ID_MAX and so can't
// be mistaken for a slot in the event list.
Event::Event() : orvek::core::Entity(static_cast<unsigned int>(-1)), receiver(EVERY_PLAYER), turn(0), type(0) {}

// Narrows each number to the width it has in a record, so that write loses nothing: turn 65541 is
// kept as 5. Nothing is rejected here; a type from 92 to 255 is stored and first fails in getName.
Event::Event(unsigned int type, unsigned int turn, int receiver)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      receiver(toReceiver(static_cast<unsigned int>(receiver))),
      turn(turn & 0xFFFFu),
      type(type & 0xFFu) {}

Event::~Event() = default;

bool Event::concerns(unsigned int playerID) const {
    // The sign is tested before the cast because a negative receiver would turn into a huge
    // unsigned ID. A receiver such as -56 therefore concerns nobody, whatever ID is asked for.
    return receiver == EVERY_PLAYER || (receiver >= 0 && static_cast<unsigned int>(receiver) == playerID);
}

const std::string& Event::getName() const {
    const auto found = NAME_MAP.find(type);
    if (found == NAME_MAP.end()) {
        ORVEK_THROW("Event type " + orvek::core::toString(type) + " has no name.");
    }
    return found->second;
}

// The casts set the width of each field in the packet, and read takes the fields back in this
// order with the same types. The event's ID is not part of the body.
void Event::write(orvek::core::Packet& packet) const {
    packet << static_cast<signed char>(receiver);
    packet << static_cast<unsigned char>(type);
    packet << static_cast<unsigned short>(turn);
    packet << strings;
    packet.encode(data);
}

// Everything is decoded into locals and checked before the record is returned, so a caller never
// gets a half-filled one. The packet's own read position moves on even when the body is rejected.
Event::Record Event::read(orvek::core::Packet& packet) {
    Record record;
    signed char receiver = 0;
    unsigned char type = 0;
    unsigned short turn = 0;
    packet >> receiver >> type >> turn >> record.strings;
    orvek::core::Packet data;
    packet.decode(data);
    // A data length beyond the last byte leaves the position past the end.
    if (!packet.isGood() || packet.getDecodePosition() > packet.getData().size()) {
        ORVEK_THROW("Event record ends early.");
    }
    // The codes run from 0 to 91, so 92 is the first one refused. This comes before
    // EventType::get, which is thus asked only for known codes.
    if (type >= TYPE_COUNT) {
        ORVEK_THROW("Event record of the unknown type " + orvek::core::toString(static_cast<unsigned int>(type)) + ".");
    }
    // Byte 255 has been read as -1 and passes as every player; byte 254 is -2 and is refused, as
    // is any slot from PLAYERS_MAX up.
    if (receiver != EVERY_PLAYER && (receiver < 0 || receiver >= World::PLAYERS_MAX)) {
        ORVEK_THROW("Event record for player " + orvek::core::toString(static_cast<int>(receiver)) +
                    ", which lies outside the table.");
    }
    // Which texts and payload are acceptable depends on the type, so this check can run only once
    // the type is known to be valid.
    EventType::get(type).check(record.strings, data.getData());
    record.receiver = receiver;
    record.type = type;
    record.turn = turn;
    record.data = data.getData();
    return record;
}

// Copies the record as it stands, without narrowing or checking, so it relies on the record having
// come from read. The entity's ID is left alone, which lets an event be refilled in its slot.
void Event::apply(const Record& record) {
    receiver = record.receiver;
    type = record.type;
    turn = record.turn;
    strings = record.strings;
    // The record carries the payload as plain bytes; a new packet is built from them in place of
    // the old one.
    data = orvek::core::Packet(record.data);
}

orvek::core::Packet& operator<<(orvek::core::Packet& packet, const Event& event) {
    event.write(packet);
    return packet;
}

orvek::core::Packet& operator>>(orvek::core::Packet& packet, Event& event) {
    // The argument is evaluated first, so an exception from read comes before apply has touched
    // any field.
    event.apply(Event::read(packet));
    return packet;
}

} // namespace tarsune::world
