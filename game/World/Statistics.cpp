/*
 * Computes each non-native player's per-turn scores and its progress toward three kinds of
 * victory, and turns them into grades, texts, weights and modifiers. Each turn's process call
 * writes the newest entry of five score histories, one entry per turn, then the three progress
 * values, and announces the change. The comparison methods recompute from the scores held here and
 * in the other players' statistics at the moment of the call and cache nothing. The same histories
 * and progress values form the record body, which is read into a separate Record and checked
 * before it replaces anything.
 */
#include "game/World/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/BuildingType.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

namespace {

// The part of the first of two shares; an even split when both are 0.
double weight(double own, double other) {
    // Scores of 30 and 10 give 0.75. Testing the sum rather than either share keeps 0 / 0 out of
    // the result.
    const double sum = own + other;
    return sum > 0.0 ? own / sum : 0.5;
}

// The other players that count in comparisons: neither native nor defeated.
bool isRival(const Player* other, const Player& self) {
    // The null test has to come first because the later tests call through the pointer. Players
    // are told apart by address, not by ID.
    return other != nullptr && other != &self && !other->isNative() && !other->isDefeated();
}

// Reads a 16-bit count and that many doubles, throwing with the name of the history at fault.
void readHistory(orvek::core::Packet& packet, Statistics::History& history, const char* name) {
    unsigned short count = 0;
    packet >> count;
    if (!packet.isGood()) {
        ORVEK_THROW(std::string("The record ends before the ") + name + " scores.");
    }
    // Checked before the resize, so a short packet with a count of 65535 is refused without
    // allocating room for that many values, and the loop below cannot run past the end.
    if (packet.getRemaining() < static_cast<std::size_t>(count) * sizeof(double)) {
        ORVEK_THROW(std::string("The record ends inside the ") + name + " scores.");
    }
    history.resize(count);
    for (double& value : history) {
        packet >> value;
        // One NaN or infinity would spread through the sums and ratios built from the scores, so
        // neither may enter a history.
        if (!std::isfinite(value)) {
            ORVEK_THROW(std::string("A ") + name + " score is not a number.");
        }
    }
}

// Reads one progress value and accepts it only within the range that the calculations here
// produce, both ends included.
void readProgress(orvek::core::Packet& packet, double& value, const char* name) {
    packet >> value;
    if (!packet.isGood()) {
        ORVEK_THROW(std::string("The record ends before the ") + name + " victory progress.");
    }
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too; value < 0.0 || value > 1.0 would let it pass.
    if (!(value >= 0.0 && value <= 1.0)) {
        ORVEK_THROW(std::string("The ") + name + " victory progress " + orvek::core::toString(value) +
                    " lies outside 0 to 1.");
    }
}

} // namespace

// The histories start empty; the first process call or an applied record gives them their length.
Statistics::Statistics(Player& player)
    : economyVictoryProgress(0.0),
      militaryVictoryProgress(0.0),
      player(player),
      researchVictoryProgress(0.0),
      world(player.getWorld()) {}

Statistics::~Statistics() = default;

// The statistics step.

void Statistics::process() {
    // A native player keeps its histories and progress as they are, and no change is announced for
    // it.
    if (player.isNative()) {
        return;
    }
    // The order matters: the total adds up the four scores before it, so it must come after them.
    // The message goes out last, when its receivers can read a complete set of values.
    calculateEconomyScore();
    calculateMilitaryScore();
    calculateResearchScore();
    calculateDiplomacyScore();
    calculateTotalScore();
    calculateEconomyVictoryProgress();
    calculateMilitaryVictoryProgress();
    calculateResearchVictoryProgress();
    world.sendMessage(WorldMessage::STATISTICS_CHANGED, this);
}

// Makes the history exactly as long as the turn number, so the last entry belongs to the current
// turn. On turn 5 a history of 3 entries gains two zeros, a longer one is cut to 5, and a second
// run in the same turn overwrites the same entry. The result is false on turn 0, when the history
// is empty and calling back() on it would be undefined.
bool Statistics::fit(History& history) const {
    const unsigned int turn = world.getParameters().getTurn();
    history.resize(turn, 0.0);
    return turn > 0;
}

void Statistics::calculateEconomyScore() {
    if (!fit(economyScores)) {
        return;
    }
    double value = 0.0;
    // A defeated player still gets an entry for the turn, with the value 0, so its histories stay
    // aligned with those of the others.
    if (!player.isDefeated()) {
        const WorldParameters& parameters = world.getParameters();
        for (const City* city : world.getCityManager().getItems()) {
            if (city == nullptr || city->getPlayer() != &player) {
                continue;
            }
            for (const BuildingType* building : city->getBuildings()) {
                value += building->getCost(&parameters, nullptr);
            }
        }
        value *= City::CREDITS_PER_PRODUCTION;
    }
    economyScores.back() = value;
}

void Statistics::calculateMilitaryScore() {
    if (!fit(militaryScores)) {
        return;
    }
    double value = 0.0;
    if (!player.isDefeated()) {
        const WorldParameters& parameters = world.getParameters();
        for (const Unit* unit : world.getUnitManager().getMilitaryUnits(player)) {
            // Damage lowers the score: a unit of cost 40 at health 0.5 adds 20 before the
            // conversion to credits.
            value += unit->getHealth() * unit->getSpec().getCost(&parameters, nullptr);
        }
        value *= City::CREDITS_PER_PRODUCTION;
    }
    militaryScores.back() = value;
}

void Statistics::calculateResearchScore() {
    if (!fit(researchScores)) {
        return;
    }
    // The accumulated cost is already a running total, so this score needs no sum over earlier
    // entries.
    researchScores.back() =
        player.isDefeated() ? 0.0 : player.getAccumulatedResearchCost() * City::CREDITS_PER_RESEARCH;
}

void Statistics::calculateDiplomacyScore() {
    if (!fit(diplomacyScores)) {
        return;
    }
    double sum = 0.0;
    unsigned int count = 0;
    if (!player.isDefeated()) {
        for (const Player* other : world.getPlayerManager().getItems()) {
            if (!isRival(other, player)) {
                continue;
            }
            const Statistics& theirs = other->getStatistics();
            // The mean of three of the rival's scores, read as they stand and not recalculated
            // here. The rival's diplomacy score is left out, so the scores of two players do not
            // feed on each other.
            const double strength =
                (theirs.getEconomyScore() + theirs.getMilitaryScore() + theirs.getResearchScore()) / 3.0;
            // It is the rival's standing toward this player that counts, not the reverse. A rival
            // with scores of 300, 150 and 150 has strength 200, and a standing of 0.5 makes that
            // 100.
            sum += other->getDiplomacy().getStanding(player) * strength;
            ++count;
        }
    }
    // An average, so the score does not grow merely because there are more rivals. Without a
    // rival, or after defeat, it is 0.
    diplomacyScores.back() = count > 0 ? sum / count : 0.0;
}

void Statistics::calculateTotalScore() {
    if (!fit(totalScores)) {
        return;
    }
    totalScores.back() = getDiplomacyScore() + getEconomyScore() + getMilitaryScore() + getResearchScore();
}

// A ramp that grows with the turn number and stays at 1 once VICTORY_PROGRESS_TURN_MODIFIER turns
// are reached. It holds down all three progress values early in the game, however large a lead is.
double Statistics::getVictoryProgressTurnModifier() const {
    return std::min(static_cast<double>(world.getParameters().getTurn()) / VICTORY_PROGRESS_TURN_MODIFIER, 1.0);
}

void Statistics::calculateEconomyVictoryProgress() {
    // With this victory switched off the progress keeps its last value rather than falling to 0.
    if (!world.getParameters().hasAllowEconomyVictory()) {
        return;
    }
    // Kept so that the event check can tell a fresh crossing of the threshold from a value that
    // was already above it.
    const double previous = economyVictoryProgress;
    double others = 0.0;
    for (const Player* other : world.getPlayerManager().getItems()) {
        // Unlike isRival, this test leaves defeated players in. The clamp in the sum keeps a
        // negative buyout cost from making the others cheaper.
        if (other != nullptr && other != &player && !other->isNative()) {
            others += std::max(0.0, other->getBuyoutCost());
        }
    }
    const double credits = player.getCredits();
    double ratio = 0.0;
    if (others > 0.0) {
        // Three quarters of the others' combined buyout cost is enough for the full ratio: with
        // 800 to buy out, 300 credits give 300 / 600 = 0.5. The outer max turns a debt into 0.
        ratio = std::max(std::min(credits / (0.75 * others), 1.0), 0.0);
    } else {
        // Nobody to buy out: any credits at all are enough, a debt never.
        ratio = credits < 0.0 ? 0.0 : 1.0;
    }
    // A ratio of 0.5 at a turn modifier of 0.4 gives a progress of 0.2.
    economyVictoryProgress = ratio * getVictoryProgressTurnModifier();
    sendVictoryProgressEvents(economyVictoryProgress, previous, Event::NewsEconomyVictoryNear);
}

void Statistics::calculateMilitaryVictoryProgress() {
    if (!world.getParameters().hasAllowMilitaryVictory()) {
        return;
    }
    const double previous = militaryVictoryProgress;
    double total = 0.0;
    double own = 0.0;
    for (const City* city : world.getCityManager().getItems()) {
        // Cities without an owner and native cities count on neither side, so the share is taken
        // among the real contenders only.
        if (city == nullptr || city->getPlayer() == nullptr || city->getPlayer()->isNative()) {
            continue;
        }
        total += city->getPopulation();
        if (city->getPlayer() == &player) {
            own += city->getPopulation();
        }
    }
    // Three quarters of the counted population gives the full ratio: 30 of 100 is 30 / 75 = 0.4
    // before the turn modifier. The test on the total avoids 0 / 0 when no city counts.
    militaryVictoryProgress =
        total > 0.0 ? std::min(own / (0.75 * total), 1.0) * getVictoryProgressTurnModifier() : 0.0;
    sendVictoryProgressEvents(militaryVictoryProgress, previous, Event::NewsMilitaryVictoryNear);
}

void Statistics::calculateResearchVictoryProgress() {
    if (!world.getParameters().hasAllowResearchVictory()) {
        return;
    }
    const double previous = researchVictoryProgress;
    const double threshold = world.getResearchVictoryThreshold();
    // A threshold of 0 or less gives no progress, which avoids the division and keeps the victory
    // from being reached at once.
    researchVictoryProgress =
        threshold > 0.0
            ? std::min(player.getAccumulatedResearchCost() / threshold, 1.0) * getVictoryProgressTurnModifier()
            : 0.0;
    sendVictoryProgressEvents(researchVictoryProgress, previous, Event::NewsResearchVictoryNear);
}

void Statistics::sendVictoryProgressEvents(double progress, double previous, unsigned int type) const {
    // Only an upward crossing raises the event: the value was below VICTORY_NEAR and is now at or
    // above it. Staying above is silent, while falling below and climbing back raises it again.
    // Clients stop here, so the server alone raises it.
    if (!world.isServer() || !(progress >= VICTORY_NEAR && previous < VICTORY_NEAR)) {
        return;
    }
    orvek::core::Packet data;
    // The cast makes the ID a single byte in the event's data.
    data << static_cast<unsigned char>(player.getID());
    world.getEventManager().raise(type, Event::EVERY_PLAYER, {}, &data);
}

// Comparisons with the other players.

double Statistics::getScoreAgainstOthers(double (Statistics::*score)() const) const {
    // The score to compare comes in as a member function pointer, so that one loop serves all four
    // categories and reads the same getter from both sides.
    const double own = (this->*score)();
    // Decided before the rivals are looked at, so a player with nothing gets 0 even when its
    // rivals have nothing either.
    if (own == 0.0) {
        return 0.0;
    }
    double sum = 0.0;
    unsigned int count = 0;
    bool anyPlayer = false;
    for (const Player* other : world.getPlayerManager().getItems()) {
        anyPlayer = anyPlayer || other != nullptr;
        if (isRival(other, player)) {
            sum += (other->getStatistics().*score)();
            ++count;
        }
    }
    // With no rival, or only rivals without a score, there is no mean to divide by; 5.0 lies well
    // above the 1.6 that the best grade asks for.
    if (!anyPlayer || count == 0 || sum == 0.0) {
        return 5.0;
    }
    // The own score divided by the rivals' mean: 120 against 100 and 200 is 120 / 300 * 2 = 0.8. A
    // result of 1 means level with the average rival.
    return own / sum * count;
}

double Statistics::getEconomyScoreAgainstOthers() const {
    return getScoreAgainstOthers(&Statistics::getEconomyScore);
}

double Statistics::getMilitaryScoreAgainstOthers() const {
    return getScoreAgainstOthers(&Statistics::getMilitaryScore);
}

double Statistics::getResearchScoreAgainstOthers() const {
    return getScoreAgainstOthers(&Statistics::getResearchScore);
}

double Statistics::getDiplomacyScoreAgainstOthers() const {
    return getScoreAgainstOthers(&Statistics::getDiplomacyScore);
}

// Turns a ratio to the rivals' mean into a grade from 0 to 5. The bounds are exclusive, so 1.6 is
// still grade 4, and a ratio of 1 lands in the middle grade 3. Grade 0 means no score at all.
unsigned int Statistics::getGradeFromScoreAgainstOthers(double score) {
    if (score > 1.6) {
        return 5;
    }
    if (score > 1.2) {
        return 4;
    }
    if (score > 0.8) {
        return 3;
    }
    if (score > 0.4) {
        return 2;
    }
    return score > 0.0 ? 1 : 0;
}

// For values on a fixed scale rather than ratios to a mean. The lowest grade is 1, which leaves 0
// free for a caller to mean that there was nothing to grade.
unsigned int Statistics::getGradeFromNormalizedScore(double score) {
    if (score > 0.8) {
        return 5;
    }
    if (score > 0.6) {
        return 4;
    }
    if (score > 0.4) {
        return 3;
    }
    return score > 0.2 ? 2 : 1;
}

unsigned int Statistics::getEconomyGrade() const {
    return getGradeFromScoreAgainstOthers(getEconomyScoreAgainstOthers());
}

unsigned int Statistics::getMilitaryGrade() const {
    return getGradeFromScoreAgainstOthers(getMilitaryScoreAgainstOthers());
}

unsigned int Statistics::getResearchGrade() const {
    return getGradeFromScoreAgainstOthers(getResearchScoreAgainstOthers());
}

// Grades the rivals' mean standing toward this player, not the diplomacy score, so it can differ
// from the diplomacy line of getString. Standings of 0.9 and 0.5 average 0.7, which is grade 4;
// without a rival the grade is 0.
unsigned int Statistics::getDiplomacyGrade() const {
    double sum = 0.0;
    unsigned int count = 0;
    for (const Player* other : world.getPlayerManager().getItems()) {
        if (isRival(other, player)) {
            sum += other->getDiplomacy().getStanding(player);
            ++count;
        }
    }
    return count > 0 ? getGradeFromNormalizedScore(sum / count) : 0;
}

std::string Statistics::getGradeStringFromGrade(unsigned int grade) {
    std::string text;
    for (unsigned int i = 0; i < grade; ++i) {
        text += "<icon texture='GUI/Point'/>";
    }
    return text;
}

std::string Statistics::getString() const {
    return getString(false);
}

std::string Statistics::getString(bool everyCategory) const {
    // Comes before the categories, so a defeated player has no text even when every category is
    // asked for.
    if (player.isDefeated()) {
        return std::string();
    }
    struct Category {
        const char* key;
        double score;
        // What a category without a grade says: the economy counts the
        // cities' buildings, so an empire of cities without one has none.
        const char* ungraded;
    };
    // The order here is the order of the lines in the text.
    const Category categories[] = {
        {"GUI/Military", getMilitaryScoreAgainstOthers(), "GUI/NoGrade"},
        {"GUI/Economy", getEconomyScoreAgainstOthers(), "GUI/NoEconomyGrade"},
        {"GUI/Research", getResearchScoreAgainstOthers(), "GUI/NoGrade"},
        {"GUI/Diplomacy", getDiplomacyScoreAgainstOthers(), "GUI/NoGrade"},
    };
    std::string text;
    for (const Category& category : categories) {
        const unsigned int grade = getGradeFromScoreAgainstOthers(category.score);
        // An ungraded category is dropped unless everyCategory is set, in which case its ungraded
        // text takes the place of the points.
        if (grade >= 1 || everyCategory) {
            text += "<br/><icon texture='GUI/Bullet'/>" + world.getLanguageManager().get(category.key) + " " +
                    (grade >= 1 ? getGradeStringFromGrade(grade) : world.getLanguageManager().get(category.ungraded));
        }
    }
    return text;
}

std::string Statistics::getDiplomacyAdvisorString() const {
    // The grade is part of the key and runs from 0 to 5, so the language table needs six texts,
    // one of them for a player without rivals.
    return world.getLanguageManager().get("Advisors/Diplomacy" + orvek::core::toString(getDiplomacyGrade()));
}

// Weights toward another player.

double Statistics::getEconomyWeight(const Player& other) const {
    return weight(getEconomyScore(), other.getStatistics().getEconomyScore());
}

// Weighs this player against the other one and its own current enemies together, since its forces
// are tied down by them as well. A score of 50 against 30, with another enemy at 20, gives 0.5.
double Statistics::getMilitaryWeight(const Player& other) const {
    double theirs = other.getStatistics().getMilitaryScore();
    for (const Player* enemy : player.getDiplomacy().getEnemies()) {
        // The other player may itself be among the enemies; it is skipped because its score is
        // already counted.
        if (enemy != nullptr && enemy != &other && enemy != &player && !enemy->isNative()) {
            theirs += enemy->getStatistics().getMilitaryScore();
        }
    }
    return weight(getMilitaryScore(), theirs);
}

double Statistics::getResearchWeight(const Player& other) const {
    return weight(getResearchScore(), other.getStatistics().getResearchScore());
}

double Statistics::getAverageWeight(const Player& other) const {
    return (getMilitaryWeight(other) + getEconomyWeight(other) + getResearchWeight(other)) / 3.0;
}

double Statistics::getVictoryWeight(const Player& other) const {
    return weight(getHighestVictoryProgress(), other.getStatistics().getHighestVictoryProgress());
}

unsigned int Statistics::getCityCount(const Player& owner) const {
    unsigned int count = 0;
    for (const City* city : world.getCityManager().getItems()) {
        count += city != nullptr && city->getPlayer() == &owner ? 1 : 0;
    }
    return count;
}

double Statistics::getCityWeight(const Player& other) const {
    const unsigned int theirs = getCityCount(other);
    // This also covers the case of neither side owning a city, which would otherwise divide 0 by
    // 0.
    if (theirs == 0) {
        // A player without a city is no rival in land.
        return 1.0;
    }
    const unsigned int own = getCityCount(player);
    // Three cities against one give 0.75. Without the cast the integer division would give 0.
    return static_cast<double>(own) / (own + theirs);
}

double Statistics::getExploredTerritoriesWeight(const Player& other) const {
    return weight(static_cast<double>(player.getExploredTerritories().size()),
                  static_cast<double>(other.getExploredTerritories().size()));
}

double Statistics::getHighestScore() const {
    // The diplomacy and total scores are left out; the 0.0 is a floor for the result.
    return std::max({getMilitaryScore(), getEconomyScore(), getResearchScore(), 0.0});
}

double Statistics::getHighestVictoryProgress() const {
    return std::max({economyVictoryProgress, militaryVictoryProgress, researchVictoryProgress, 0.0});
}

// Modifiers.

double Statistics::getAIMoraleBonusModifier() const {
    double military = 0.0;
    double economy = 0.0;
    double research = 0.0;
    for (const Player* human : world.getPlayerManager().getItems()) {
        if (human == nullptr || human->isAIControlled()) {
            continue;
        }
        const Statistics& theirs = human->getStatistics();
        // The best value is taken per category, so the three may come from different human
        // players.
        military = std::max(military, theirs.getMilitaryScore());
        economy = std::max(economy, theirs.getEconomyScore());
        research = std::max(research, theirs.getResearchScore());
    }
    // Without a human score in each category there is no full comparison, and the modifier stays
    // neutral.
    if (military == 0.0 || economy == 0.0 || research == 0.0) {
        return 1.0;
    }
    const auto ratio = [](double best, double own) {
        // A category in which this player has nothing counts as infinitely far behind; the final
        // min brings that back to 1.
        return own > 0.0 ? best / own : std::numeric_limits<double>::infinity();
    };
    // The weakest category decides, so the result drops below 1 only when this player leads the
    // best human in all three. Ratios of 0.5, 0.25 and 0.8 give 0.8.
    const double largest = std::max({ratio(military, getMilitaryScore()), ratio(economy, getEconomyScore()),
                                     ratio(research, getResearchScore()), 0.0});
    return std::min(largest, 1.0);
}

double Statistics::getEconomyModifier() const {
    const double own = getEconomyScore();
    if (own == 0.0) {
        return 1.0;
    }
    double sum = 0.0;
    unsigned int count = 0;
    for (const Player* other : world.getPlayerManager().getItems()) {
        if (other != nullptr && other != &player && !other->isNative()) {
            sum += other->getStatistics().getEconomyScore();
            ++count;
        }
    }
    // The inverse of a score comparison: above 1 when behind, below 1 when ahead. An own score of
    // 50 against 100 and 200 gives 150 / 50 = 3. Defeated players stay in this mean.
    return count > 0 && sum != 0.0 ? sum / count / own : 1.0;
}

double Statistics::getMilitaryModifier() const {
    const double own = getMilitaryScore();
    if (own == 0.0) {
        // No military at all gives the fixed value 10, which also keeps the score out of the
        // division at the end.
        return 10.0;
    }
    unsigned int needed = 0;
    bool cities = false;
    for (const City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == &player) {
            cities = true;
            // One unit more than the recommended defenders per city, so a player with exactly the
            // recommended garrisons still falls short.
            needed += city->getRecommendedDefenderCount() + 1;
        }
    }
    const std::size_t units = world.getUnitManager().getMilitaryUnits(player).size();
    // Too few units for the cities takes precedence over the comparison of scores. With 12 needed
    // and 8 present the result is 2 * 12 / 8 = 3, and it stays above 2 as long as units are
    // missing.
    if (cities && units < needed) {
        // A score from a record while no unit is left counts as no military.
        return units == 0 ? 10.0 : 2.0 * needed / static_cast<double>(units);
    }
    double sum = 0.0;
    unsigned int count = 0;
    for (const Player* other : world.getPlayerManager().getItems()) {
        if (other != nullptr && other != &player && !other->isNative()) {
            sum += other->getStatistics().getMilitaryScore();
            ++count;
        }
    }
    return count > 0 && sum != 0.0 ? sum / count / own : 1.0;
}

// The record body.

Statistics::Record Statistics::read(orvek::core::Packet& packet) {
    // Fills a record of its own, so an exception halfway leaves no statistics partly replaced. The
    // order of the reads must match that of write.
    Record record;
    readHistory(packet, record.diplomacyScores, "diplomacy");
    readHistory(packet, record.economyScores, "economy");
    readHistory(packet, record.militaryScores, "military");
    readHistory(packet, record.researchScores, "research");
    readHistory(packet, record.totalScores, "total");
    readProgress(packet, record.economyVictoryProgress, "economy");
    readProgress(packet, record.militaryVictoryProgress, "military");
    readProgress(packet, record.researchVictoryProgress, "research");
    return record;
}

// Takes the values without checking them or sending messages; the checks are those of read. The
// progress applied here is the previous value of the next calculation, so a player already past
// VICTORY_NEAR raises no new event.
void Statistics::apply(const Record& record) {
    diplomacyScores = record.diplomacyScores;
    economyScores = record.economyScores;
    militaryScores = record.militaryScores;
    researchScores = record.researchScores;
    totalScores = record.totalScores;
    economyVictoryProgress = record.economyVictoryProgress;
    militaryVictoryProgress = record.militaryVictoryProgress;
    researchVictoryProgress = record.researchVictoryProgress;
}

void Statistics::write(orvek::core::Packet& packet) const {
    // All five lengths are checked before the first value is written, so a refusal leaves the
    // packet as it was.
    for (const History* history : {&diplomacyScores, &economyScores, &militaryScores, &researchScores, &totalScores}) {
        if (history->size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
            ORVEK_THROW("The statistics of player " + orvek::core::toString(player.getID()) + " hold " +
                        orvek::core::toString(static_cast<unsigned int>(history->size())) +
                        " turns; a record holds at most " +
                        orvek::core::toString(static_cast<unsigned int>(orvek::core::Packet::CONTAINER_ELEMENTS_MAX)) +
                        ".");
        }
    }
    // The histories and progress values carry no labels and are told apart by position alone, so a
    // change of order here needs the same change in read.
    packet << diplomacyScores << economyScores << militaryScores << researchScores << totalScores
           << economyVictoryProgress << militaryVictoryProgress << researchVictoryProgress;
}

orvek::core::Packet& operator<<(orvek::core::Packet& packet, const Statistics& statistics) {
    statistics.write(packet);
    return packet;
}

orvek::core::Packet& operator>>(orvek::core::Packet& packet, Statistics& statistics) {
    // The read finishes before apply starts, so a bad record throws while the statistics still
    // hold their old values.
    statistics.apply(Statistics::read(packet));
    return packet;
}

} // namespace tarsune::world
