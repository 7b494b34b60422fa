/*
 * Keeps a game's settings valid as they are set, loaded, sent and received, and derives map
 * dimensions, balance factors, dates and display texts from them. Settings begin at defaults, may
 * hold a value that asks for a random choice, and become concrete once resolveRandomSettings has
 * run. The dimension table is filled separately by setFromFile and is looked up by the current
 * size, so that has to run before a map dimension is usable. Records pass through serialize and
 * deserialize, which have to agree on the field order.
 */
#include "game/World/WorldParameters.h"

#include <cmath>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/DataReader.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"

namespace tarsune::world {

// Each value that asks for a random choice is one past the last concrete choice, so it is also the
// number of choices: pace has 0 to 3, and 4 means random.
const unsigned int WorldParameters::ALIEN_AGGRESSION_RANDOM = 5;
const unsigned int WorldParameters::PACE_RANDOM = 4;
const unsigned int WorldParameters::REVEALED_RESEARCH_TIERS_RANDOM = 5;
const unsigned int WorldParameters::SHAPE_RANDOM = 3;
const unsigned int WorldParameters::SIZE_RANDOM = 5;
const unsigned int WorldParameters::TEMPERATURE_RANDOM = 3;
const unsigned int WorldParameters::VICTORY_MAX = 3;
// Five named sizes plus the slot of the random choice. It has to match the length of the
// dimensions array, since getDimension checks its argument against it.
const unsigned int WorldParameters::SIZE_COUNT = 6;

namespace {

// Indexed by size value and used as element names in the parameters file, so the order matters:
// size 2 reads the element "medium".
const char* const SIZE_NAMES[] = {"tiny", "small", "medium", "large", "huge"};

// Whether a ranged value may be stored; warns and refuses otherwise.
bool accept(const char* setting, unsigned int value, unsigned int max) {
    // The maximum itself passes, which lets a setting hold its random choice: size 5 is accepted,
    // 6 is refused.
    if (value <= max) {
        return true;
    }
    ORVEK_WARNING(std::string(setting) + " " + orvek::core::toString(value) + " is out of range 0 to " +
                  orvek::core::toString(max) + ". Doing nothing.");
    return false;
}

bool isWholeAtLeastOne(float value) {
    // The finite test is needed for infinity, which passes both other tests. 80 is accepted; 80.5,
    // 0 and NaN are not.
    return std::isfinite(value) && value >= 1.0f && std::floor(value) == value;
}

} // namespace

WorldParameters::WorldParameters(World& world) : world(world) {
    // The plain fields have no initializers of their own, so this call gives them their first
    // values.
    reset();
}

WorldParameters::~WorldParameters() = default;

// Leaves the dimensions alone, so a table read by setFromFile survives a reset. With pace 1 and
// aggression 2 both modifiers come out as 1.0.
void WorldParameters::reset() {
    alienAggression = 2;
    allowEconomyVictory = true;
    allowMilitaryVictory = true;
    allowResearchVictory = true;
    multiplayer = false;
    name.clear();
    pace = 1;
    playerCount = 0;
    revealedResearchTiers = 2;
    seed = 0;
    shape = 1;
    size = 2;
    temperature = 1;
    turn = 0;
    victory = 0;
}

void WorldParameters::setAlienAggression(unsigned int value) {
    // Only the low byte is kept, so the argument is not checked against the random choice as it is
    // for shape or size.
    alienAggression = static_cast<unsigned char>(value);
}

void WorldParameters::setPace(unsigned int value) {
    pace = static_cast<unsigned char>(value);
}

void WorldParameters::setPlayerCount(unsigned int value) {
    playerCount = static_cast<unsigned char>(value);
}

void WorldParameters::setRevealedResearchTiers(unsigned int value) {
    revealedResearchTiers = static_cast<unsigned char>(value);
}

void WorldParameters::setShape(unsigned int value) {
    if (accept("Shape", value, SHAPE_RANDOM)) {
        shape = static_cast<unsigned char>(value);
    }
}

void WorldParameters::setSize(unsigned int value) {
    if (accept("Size", value, SIZE_RANDOM)) {
        size = static_cast<unsigned char>(value);
    }
}

void WorldParameters::setTemperature(unsigned int value) {
    if (accept("Temperature", value, TEMPERATURE_RANDOM)) {
        temperature = static_cast<unsigned char>(value);
    }
}

void WorldParameters::setTurn(unsigned int value) {
    if (accept("Turn", value, 65535u)) {
        turn = static_cast<unsigned short>(value);
    }
}

void WorldParameters::setVictory(unsigned int value) {
    victory = static_cast<unsigned char>(value);
}

const orvek::core::Vector& WorldParameters::getDimension() const {
    // There is no bounds check here: the index holds because setSize and deserialize refuse sizes
    // above 5 and resolveRandomSettings only lowers them.
    return dimensions[size];
}

const orvek::core::Vector& WorldParameters::getDimension(unsigned int sizeValue) const {
    // Size 5 is let through and yields the slot of the random choice; 6 and above throw, because
    // the array ends there.
    if (sizeValue >= SIZE_COUNT) {
        ORVEK_THROW("Invalid size: \"" + orvek::core::toString(sizeValue) + "\".");
    }
    return dimensions[sizeValue];
}

bool WorldParameters::hasDimension() const {
    // The random slot has 0 columns and 0 rows, so this is false until the size is resolved.
    const orvek::core::Vector& dimension = getDimension();
    return isWholeAtLeastOne(dimension.getX()) && isWholeAtLeastOne(dimension.getY());
}

double WorldParameters::getPaceModifier() const {
    switch (pace) {
    case 0:
        return 0.5;
    case 1:
        return 1.0;
    case 2:
        return 1.5;
    case 3:
        return 2.0;
    // An unresolved random pace, 4, lands here and counts like pace 1.
    default:
        return 1.0;
    }
}

double WorldParameters::getAlienAggressionModifier() const {
    double aggression = 1.0;
    switch (alienAggression) {
    case 0:
        aggression = 0.5;
        break;
    case 1:
        aggression = 0.67;
        break;
    case 2:
        aggression = 1.0;
        break;
    case 3:
        aggression = 1.5;
        break;
    case 4:
        aggression = 2.0;
        break;
    default:
        break;
    }
    double factor = 1.0;
    // The factor is the inverse of getPaceModifier, so the two have to change together. Aggression
    // 3 at pace 2 gives 1.5 * 2/3 = 1.0, and aggression 4 at pace 0 gives 2.0 * 2.0 = 4.0.
    switch (pace) {
    case 0:
        factor = 2.0;
        break;
    case 1:
        factor = 1.0;
        break;
    case 2:
        factor = 2.0 / 3.0;
        break;
    case 3:
        factor = 0.5;
        break;
    default:
        break;
    }
    return aggression * factor;
}

unsigned int WorldParameters::getMonth(unsigned int turn) {
    // Months count from 0 and turn 1 is the first: turn 12 gives 11, turn 13 gives 0 again. Turn 0
    // is handled apart because the unsigned subtraction would wrap around.
    return turn == 0 ? 0 : (turn - 1) % 12;
}

unsigned int WorldParameters::getYear(unsigned int turn) {
    // Turns 1 to 12 fall in 2107 and turn 13 starts 2108. Turn 0 shares the first year, as it
    // shares the first month.
    return turn == 0 ? 2107 : 2107 + (turn - 1) / 12;
}

std::string WorldParameters::getDate(const orvek::core::LanguageManager& languageManager, unsigned int turn) {
    // The key takes the month counted from 0: turn 14 looks up "GUI/Month1" and is shown with the
    // year 2108.
    const std::string& month = languageManager.get("GUI/Month" + orvek::core::toString(getMonth(turn)));
    orvek::core::Formatter format(languageManager.get("GUI/Date"));
    format % month % getYear(turn);
    return format.str();
}

std::string WorldParameters::getDate(const orvek::core::LanguageManager& languageManager) const {
    return getDate(languageManager, turn);
}

std::string WorldParameters::getAlienAggressionHint(const orvek::core::LanguageManager& languageManager,
                                                    unsigned int aggression, unsigned int pace) {
    // A copy, since the note may be appended to it. Aggression 3 reads the key
    // "WorldParameters/AlienAggression3Hint".
    std::string hint = languageManager.get("WorldParameters/AlienAggression" + orvek::core::toString(aggression) +
                                           "Hint");
    // The pace scales the natives' rest: the hint tells what the chosen one
    // gives, where it is not the usual pace.
    const std::string atPace = "WorldParameters/AlienAggressionAtPace" + orvek::core::toString(pace);
    // A pace without a note of its own yields a null pointer, and the hint stays as it is.
    if (const std::string* note = languageManager.contains(atPace)) {
        hint += " " + *note;
    }
    return hint;
}

std::string WorldParameters::getProperties() const {
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    // The bare key holds the label and the key with the number appended holds the value's name,
    // such as "WorldParameters/Size" and "WorldParameters/Size2".
    auto setting = [&language](const std::string& key, unsigned int value) {
        return language.get(key) + ": " + language.get(key + orvek::core::toString(value));
    };
    return "<style name='Small'/>" + setting("WorldParameters/Size", size) + "<br/>" +
           setting("WorldParameters/Shape", shape) + "<br/>" +
           setting("WorldParameters/AlienAggression", alienAggression) + "<br/>" +
           setting("WorldParameters/Pace", pace) + "<br/>" + language.get("GUI/Players") + ": " +
           orvek::core::toString(static_cast<unsigned int>(playerCount)) + "<br/>" + language.get("GUI/Turn") + ": " +
           orvek::core::toString(static_cast<unsigned int>(turn)) + "<style name='Default'/>";
}

void WorldParameters::resolveRandomSettings() {
    // The draws do not use the seed field. Concrete settings draw nothing, so a second call
    // changes nothing.
    orvek::core::Rand& random = orvek::core::getThreadRand();
    if (alienAggression == ALIEN_AGGRESSION_RANDOM) {
        // The upper bound is one below the random choice, so the draw cannot ask for a random
        // choice again.
        alienAggression = static_cast<unsigned char>(random._get(0u, ALIEN_AGGRESSION_RANDOM - 1));
    }
    if (pace == PACE_RANDOM) {
        pace = static_cast<unsigned char>(random._get(0u, PACE_RANDOM - 1));
    }
    if (revealedResearchTiers == REVEALED_RESEARCH_TIERS_RANDOM) {
        revealedResearchTiers = static_cast<unsigned char>(random._get(0u, REVEALED_RESEARCH_TIERS_RANDOM - 1));
    }
    if (shape == SHAPE_RANDOM) {
        shape = static_cast<unsigned char>(random._get(0u, SHAPE_RANDOM - 1));
    }
    if (size == SIZE_RANDOM) {
        size = static_cast<unsigned char>(random._get(0u, SIZE_RANDOM - 1));
    }
    if (temperature == TEMPERATURE_RANDOM) {
        temperature = static_cast<unsigned char>(random._get(0u, TEMPERATURE_RANDOM - 1));
    }
}

void WorldParameters::setFromFile(const std::string& path) {
    try {
        boost::property_tree::ptree document;
        DataReader::readFile(path, document);
        // Stops before the random slot, which has no name in SIZE_NAMES and no entry in the file.
        for (unsigned int i = 0; i < SIZE_COUNT - 1; ++i) {
            const std::string text =
                document.get<std::string>(std::string("worldParameters.size.") + SIZE_NAMES[i] + ".<xmlattr>.dimension");
            const orvek::core::Vector dimension(text);
            if (!isWholeAtLeastOne(dimension.getX()) || !isWholeAtLeastOne(dimension.getY())) {
                ORVEK_THROW("Invalid dimension of size \"" + std::string(SIZE_NAMES[i]) + "\": \"" + text + "\".");
            }
            // Stored only after the check, so a refused entry keeps its former dimension. Only the
            // columns and rows are taken from the text; the other two components are fixed.
            dimensions[i] = orvek::core::Vector(dimension.getX(), dimension.getY(), 0.0f, 1.0f);
        }
    } catch (const std::exception& error) {
        // Puts the path before the message, so that a failed lookup or parse tells which file it
        // came from.
        ORVEK_THROW("World parameters \"" + path + "\": " + error.what());
    }
}

void WorldParameters::deserialize(orvek::core::Packet& packet, unsigned int /*pass*/) {
    // Everything is read into locals first, so an exception below leaves the current settings
    // untouched.
    bool newMultiplayer = false;
    unsigned short newTurn = 0;
    unsigned char newShape = 0;
    unsigned char newSize = 0;
    unsigned char newTemperature = 0;
    unsigned char newAlienAggression = 0;
    unsigned char newRevealedResearchTiers = 0;
    bool newAllowEconomyVictory = false;
    bool newAllowMilitaryVictory = false;
    bool newAllowResearchVictory = false;
    unsigned char newPlayerCount = 0;
    unsigned int newSeed = 0;
    unsigned char newVictory = 0;
    std::string newName;
    unsigned char newPace = 0;
    packet >> newMultiplayer >> newTurn >> newShape >> newSize >> newTemperature >> newAlienAggression >>
        newRevealedResearchTiers >> newAllowEconomyVictory >> newAllowMilitaryVictory >> newAllowResearchVictory >>
        newPlayerCount >> newSeed >> newVictory >> newName;
    // The pace byte must still be there: the packet is good only while no
    // read failed and bytes remain.
    if (!packet) {
        ORVEK_THROW("World parameters record ends early.");
    }
    packet >> newPace;
    // Size, shape and temperature pick entries of the map tables and are
    // refused outside them. Every other value is stored as it came: the
    // modifiers give their fallback factor for a value they do not know.
    const struct {
        const char* setting;
        unsigned int value;
        unsigned int max;
    } checks[] = {
        {"shape", newShape, SHAPE_RANDOM},
        {"size", newSize, SIZE_RANDOM},
        {"temperature", newTemperature, TEMPERATURE_RANDOM},
    };
    for (const auto& check : checks) {
        // The maximum passes, so a record may carry settings whose random choice is still
        // unresolved.
        if (check.value > check.max) {
            ORVEK_THROW(std::string("Invalid world parameters record: ") + check.setting + " \"" +
                        orvek::core::toString(check.value) + "\".");
        }
    }
    // No check follows from here on; the members are replaced together.
    multiplayer = newMultiplayer;
    turn = newTurn;
    shape = newShape;
    size = newSize;
    temperature = newTemperature;
    alienAggression = newAlienAggression;
    revealedResearchTiers = newRevealedResearchTiers;
    allowEconomyVictory = newAllowEconomyVictory;
    allowMilitaryVictory = newAllowMilitaryVictory;
    allowResearchVictory = newAllowResearchVictory;
    playerCount = newPlayerCount;
    seed = newSeed;
    victory = newVictory;
    name = newName;
    pace = newPace;
}

void WorldParameters::serialize(orvek::core::Packet& packet, unsigned int /*pass*/) {
    // The count comes from the player manager rather than from the playerCount field, so the
    // reader's playerCount becomes the number of players at the time of writing.
    const unsigned char count = static_cast<unsigned char>(world.getPlayerManager().getControlledNonNativePlayerCount());
    // The order and field widths have to match the reads in deserialize, with pace last, because
    // the check for an early end is made just before it is read.
    packet << multiplayer << turn << shape << size << temperature << alienAggression << revealedResearchTiers
           << allowEconomyVictory << allowMilitaryVictory << allowResearchVictory << count << seed << victory << name
           << pace;
}

} // namespace tarsune::world
