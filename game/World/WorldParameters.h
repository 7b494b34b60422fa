#pragma once

#include <string>

#include "engine/Core/Serializable.h"
#include "engine/Core/Vector.h"

namespace orvek::core {
class LanguageManager;
class Packet;
} // namespace orvek::core

namespace tarsune::world {

class World;

// The settings of one game: name, seed and turn, map size, shape and
// temperature, pace, native aggression, revealed research tiers, allowed
// victories and the victory that ended it, with the map dimension of each
// size from "WorldParameters.xml". Size, shape and temperature pick entries
// of the map tables: a value outside them, from a caller or a peer, is
// refused and never stored. The other settings keep any value at their
// field's width; the modifiers give their fallback factor for a value they
// do not know.
class WorldParameters : public orvek::core::Serializable {
public:
    // The largest value of each setting, which asks for a random choice; the
    // largest victory code.
    // The last turn a saved game may hold: far beyond a game's length, and
    // short enough that a turn's records (each player's statistics keep a
    // value a turn) stay well inside what one network frame carries.
    static constexpr unsigned int TURN_MAX = 10000;
    static const unsigned int ALIEN_AGGRESSION_RANDOM;
    static const unsigned int PACE_RANDOM;
    static const unsigned int REVEALED_RESEARCH_TIERS_RANDOM;
    static const unsigned int SHAPE_RANDOM;
    static const unsigned int SIZE_RANDOM;
    static const unsigned int TEMPERATURE_RANDOM;
    static const unsigned int VICTORY_MAX;
    static const unsigned int SIZE_COUNT;

    explicit WorldParameters(World& world);
    ~WorldParameters() override;
    WorldParameters(const WorldParameters&) = delete;
    WorldParameters& operator=(const WorldParameters&) = delete;

    void reset();

    unsigned int getAlienAggression() const { return alienAggression; }
    const std::string& getName() const { return name; }
    unsigned int getPace() const { return pace; }
    unsigned int getPlayerCount() const { return playerCount; }
    unsigned int getRevealedResearchTiers() const { return revealedResearchTiers; }
    unsigned int getSeed() const { return seed; }
    unsigned int getShape() const { return shape; }
    unsigned int getSize() const { return size; }
    unsigned int getTemperature() const { return temperature; }
    unsigned int getTurn() const { return turn; }
    unsigned int getVictory() const { return victory; }
    bool hasAllowEconomyVictory() const { return allowEconomyVictory; }
    bool hasAllowMilitaryVictory() const { return allowMilitaryVictory; }
    bool hasAllowResearchVictory() const { return allowResearchVictory; }
    bool isMultiplayer() const { return multiplayer; }

    // The setters of size, shape, temperature and turn refuse a value outside
    // the setting's range with a warning and keep the current one; the
    // others store their argument at the field's width (one byte).
    void setAlienAggression(unsigned int value);
    void setAllowEconomyVictory(bool value) { allowEconomyVictory = value; }
    void setAllowMilitaryVictory(bool value) { allowMilitaryVictory = value; }
    void setAllowResearchVictory(bool value) { allowResearchVictory = value; }
    void setMultiplayer(bool value) { multiplayer = value; }
    void setName(const std::string& value) { name = value; }
    void setPace(unsigned int value);
    void setPlayerCount(unsigned int value);
    void setRevealedResearchTiers(unsigned int value);
    void setSeed(unsigned int value) { seed = value; }
    void setShape(unsigned int value);
    void setSize(unsigned int value);
    void setTemperature(unsigned int value);
    void setTurn(unsigned int value);
    void setVictory(unsigned int value);

    // The dimension of the current size; (0, 0, 0, 1) while the size asks for
    // a random choice.
    const orvek::core::Vector& getDimension() const;
    // Whether the current size has a usable map dimension: whole numbers of
    // at least one column and one row.
    bool hasDimension() const;
    const orvek::core::Vector& getDimension(unsigned int sizeValue) const;

    double getPaceModifier() const;
    double getAlienAggressionModifier() const;

    static unsigned int getMonth(unsigned int turn);
    static unsigned int getYear(unsigned int turn);
    unsigned int getMonth() const { return getMonth(turn); }
    unsigned int getYear() const { return getYear(turn); }
    static std::string getDate(const orvek::core::LanguageManager& languageManager, unsigned int turn);
    std::string getDate(const orvek::core::LanguageManager& languageManager) const;
    // The lobby's hint of a native aggression at a pace: what the natives
    // do, and when the pace brings their raids where it is not the usual one.
    static std::string getAlienAggressionHint(const orvek::core::LanguageManager& languageManager,
                                              unsigned int aggression, unsigned int pace);

    std::string getProperties() const;

    // Replaces each value that asks for a random choice by one drawn from the
    // calling thread's generator, in the order aggression, pace, revealed
    // tiers, shape, size, temperature.
    void resolveRandomSettings();

    // Reads the five map dimensions; a missing entry, a malformed file or a
    // dimension that is not a whole number of at least 1 column and 1 row
    // throws, keeping the entries read before it.
    void setFromFile(const std::string& path);

    // The record body. A record whose values leave their ranges, or that ends
    // early, is refused with an exception and changes nothing.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;

private:
    unsigned char alienAggression;
    bool allowEconomyVictory;
    bool allowMilitaryVictory;
    bool allowResearchVictory;
    orvek::core::Vector dimensions[6];
    bool multiplayer;
    std::string name;
    unsigned char pace;
    unsigned char playerCount;
    unsigned char revealedResearchTiers;
    unsigned int seed;
    unsigned char shape;
    unsigned char size;
    unsigned char temperature;
    unsigned short turn;
    unsigned char victory;
    World& world;
};

} // namespace tarsune::world
