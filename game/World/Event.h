#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Packet.h"

namespace tarsune::world {

// A notice that something happened to a player in a turn: a typed record of
// display texts and a payload packet, kept in the world's event list for the
// whole game. Its ID is its slot in that list and the 16-bit key of its
// world-state record. The receiver is a player ID, or -1 for every player.
class Event : public orvek::core::Entity {
public:
    // The type codes; plain events, then flavour, news and reward events,
    // each group in alphabetical order, and the plain events added since at
    // the end, so that every saved game's codes keep their meaning.
    // EventType describes each one.
    enum TYPE : unsigned int {
        AllianceEntered = 0,
        AllianceTerminated = 1,
        BuildingDismantled = 2,
        BuildingProductionComplete = 3,
        CityAttackedByUnit = 4,
        CityCapturedByPlayer = 5,
        CityDamagedByOther = 6,
        CityGrown = 7,
        CityRazedByOther = 8,
        CityRazedByUnit = 9,
        ContactEstablished = 10,
        Denounced = 11,
        DiscoveredAdvancement = 12,
        DiscoveredArmorType = 13,
        DiscoveredBuildingType = 14,
        DiscoveredDeviceType = 15,
        DiscoveredOperationType = 16,
        DiscoveredUnitType = 17,
        DiscoveredWeaponType = 18,
        EnemyDetected = 19,
        Era1Entered = 20,
        Era2Entered = 21,
        FeatureDiscovered = 22,
        ImprovementLost = 23,
        LifeformDiscovered = 24,
        NonAggressionEntered = 25,
        NonAggressionTerminated = 26,
        OperationProductionComplete = 27,
        OtherDamagedCity = 28,
        OtherDamagedUnit = 29,
        OtherKilledUnit = 30,
        OtherRazedCity = 31,
        OutOfResource = 32,
        PeaceEntered = 33,
        PlayerProducedItem = 34,
        Praised = 35,
        ResearchComplete = 36,
        UnitAttackedByUnit = 37,
        UnitAttackedCity = 38,
        UnitAttackedUnit = 39,
        UnitCapturedCity = 40,
        UnitDamagedByOther = 41,
        UnitDisbanded = 42,
        UnitRazedCity = 43,
        UnitKilledByOther = 44,
        UnitKilledByUnit = 45,
        UnitKilledUnit = 46,
        UnitProductionComplete = 47,
        WarEntered = 48,
        FlavorAlienAggressionImminent = 49,
        FlavorAlienGenocideComplete = 50,
        FlavorAlienSighted = 51,
        FlavorAllianceForged = 52,
        FlavorCityBuilt = 53,
        FlavorCityRazedByAliens = 54,
        FlavorCityUnrest = 55,
        FlavorEconomyDefeat = 56,
        FlavorEconomyVictory = 57,
        FlavorEliminatedFaction = 58,
        FlavorEliminationDefeat = 59,
        FlavorEmpirePollutionThresholdReached = 60,
        FlavorEnemyCityCaptured = 61,
        FlavorEra1Entered = 62,
        FlavorEra2Entered = 63,
        FlavorExploringTheRuin = 64,
        FlavorHiveCleared = 65,
        FlavorLostCityControl = 66,
        FlavorMilitaryDefeat = 67,
        FlavorMilitaryVictory = 68,
        FlavorObservatoryExplored = 69,
        FlavorPlanetFullyExplored = 70,
        FlavorPopulationLimitReached = 71,
        FlavorResearchDefeat = 72,
        FlavorResearchVictory = 73,
        FlavorRuinInSight = 74,
        FlavorSpecialAlienKilled = 75,
        FlavorWarDeclared = 76,
        FlavorWeBuiltBlackHoleGenerator = 77,
        FlavorWeBuiltNuclearLaunchCenter = 78,
        FlavorWelcome = 79,
        NewsBlackHoleGeneratorBuilt = 80,
        NewsEconomyVictoryNear = 81,
        NewsFactionEliminated = 82,
        NewsGlobalPollutionThresholdReached = 83,
        NewsMilitaryVictoryNear = 84,
        NewsNuclearLaunchCenterBuilt = 85,
        NewsResearchVictoryNear = 86,
        RewardHiveDestroyed = 87,
        RewardRuinExplored = 88,
        RewardSunkenRuinExplored = 89,
        CityStarving = 90,
        UnitMoveBlocked = 91
    };

    // The number of type codes; every code below it has a name.
    static constexpr unsigned int TYPE_COUNT = 92;
    // The receiver of an event for every player (the byte 255 in a record).
    static constexpr int EVERY_PLAYER = -1;
    // The prefix of the event texts in the language table: the key of a
    // type's text is this prefix and the type's name.
    static const std::string DIRECTORY;
    // Code to name, for the codes 0 to TYPE_COUNT - 1 and no others.
    static const std::unordered_map<unsigned int, std::string> NAME_MAP;

    // What one event record body carries, read and checked before anything
    // changes.
    struct Record {
        int receiver = EVERY_PLAYER;
        unsigned int type = 0;
        unsigned int turn = 0;
        std::vector<std::string> strings;
        std::string data;
    };

    // The empty event that a record fills.
    Event();
    // An event of a type, raised in a turn for a player (-1 for every player).
    // Keeps the low 8 bits of the type and the receiver and the low 16 bits
    // of the turn.
    Event(unsigned int type, unsigned int turn, int receiver);
    virtual ~Event();

    unsigned int getType() const { return type; }
    unsigned int getTurn() const { return turn; }
    // The receiver's player ID, or -1 for every player.
    int getReceiver() const { return receiver; }
    // True when the event is for every player or for the player of the ID.
    bool concerns(unsigned int playerID) const;
    // The type's name; throws for a code without one.
    const std::string& getName() const;
    const std::vector<std::string>& getStrings() const { return strings; }
    void addString(const std::string& value) { strings.push_back(value); }
    orvek::core::Packet& getData() { return data; }
    const orvek::core::Packet& getData() const { return data; }

    // Receiver (signed byte), type (8-bit), turn (16-bit), the texts (16-bit
    // count, each with a NUL) and the payload (32-bit length and bytes).
    // Throws when there are more than 65535 texts.
    void write(orvek::core::Packet& packet) const;
    // Reads a body without changing anything. Throws orvek::core::Exception
    // when the body is short, its type has no name, its receiver is no player
    // slot, or its texts or payload do not match its type.
    static Record read(orvek::core::Packet& packet);
    void apply(const Record& record);

private:
    orvek::core::Packet data;
    int receiver;
    std::vector<std::string> strings;
    unsigned int turn;
    unsigned int type;
};

// The event record body.
orvek::core::Packet& operator<<(orvek::core::Packet& packet, const Event& event);
// Reads a record body into the event, replacing its receiver, type, turn,
// texts and payload; a malformed body throws and leaves the event as it was.
orvek::core::Packet& operator>>(orvek::core::Packet& packet, Event& event);

} // namespace tarsune::world
