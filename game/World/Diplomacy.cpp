/*
 * Keeps one player's relations to the others: a standing from 0 to 1 and, for a native player, a
 * signed counter, both in vectors indexed by player ID, plus sets of partners and two turn-stamped
 * logs. initialize fills the vectors; process then moves the counters by one step per call. A
 * positive counter is a rest, a negative one an aggression, and reaching zero draws the length of
 * the next phase. Actions and contracts are appended with the current turn, and the queries walk
 * the logs from the newest entry back. The text methods turn standings, sets and logs into what is
 * shown.
 */
#include "game/World/Diplomacy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/DiplomacyHelpers.h"
#include "game/World/Faction.h"
#include "game/World/Formatter.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/TurnCount.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

using Action = DiplomacyAction;

// Bounds of the random phase lengths. An aggression is stored as a negative draw from the first
// pair, a rest that follows an aggression as a positive draw from the second; a starting rest
// takes its bounds from the faction instead.
const int Diplomacy::AGGRESSION_MIN = 12;
const int Diplomacy::AGGRESSION_MAX = 18;
const int Diplomacy::REST_MIN = 30;
const int Diplomacy::REST_MAX = 40;

const unsigned int Diplomacy::COOLDOWN_CONDEMN = 20;
const unsigned int Diplomacy::COOLDOWN_DEMAND_TRIBUTE = 10;
const unsigned int Diplomacy::COOLDOWN_DEMAND_WITHDRAWAL = 10;
const unsigned int Diplomacy::COOLDOWN_DENOUNCE = 10;
const unsigned int Diplomacy::COOLDOWN_OFFER_ALLIANCE = 10;
const unsigned int Diplomacy::COOLDOWN_OFFER_GIFT = 10;
const unsigned int Diplomacy::COOLDOWN_OFFER_NON_AGGRESSION_PACT = 10;
const unsigned int Diplomacy::COOLDOWN_OFFER_OPEN_BORDERS = 10;
const unsigned int Diplomacy::COOLDOWN_OFFER_PEACE = 10;
const unsigned int Diplomacy::COOLDOWN_OFFER_RESEARCH_PACT = 10;
const unsigned int Diplomacy::COOLDOWN_OFFER_SHARE_MAP = 10;
const unsigned int Diplomacy::COOLDOWN_OFFER_TRADING_PACT = 10;
const unsigned int Diplomacy::COOLDOWN_PRAISE = 10;
const unsigned int Diplomacy::MINIMUM_DURATION_ALLIANCE = 10;
const unsigned int Diplomacy::MINIMUM_DURATION_NON_AGGRESSION_PACT = 10;
const unsigned int Diplomacy::MINIMUM_DURATION_OPEN_BORDERS = 0;
const unsigned int Diplomacy::MINIMUM_DURATION_RESEARCH_PACT = 10;
const unsigned int Diplomacy::MINIMUM_DURATION_TRADING_PACT = 10;

// Steps on the 0 to 1 scale of standings: -0.45 takes an even 0.5 to 0.05, which is Hostile, while
// -0.15 takes it to 0.35, still Neutral.
const double Diplomacy::STANDING_DELTA_ALLIANCE_ACCEPTED = 0.15;
const double Diplomacy::STANDING_DELTA_ALLIANCE_REJECTED = -0.05;
const double Diplomacy::STANDING_DELTA_ALLIANCE_TERMINATED = -0.45;
const double Diplomacy::STANDING_DELTA_DENOUNCE_ACCEPTED = -0.15;
const double Diplomacy::STANDING_DELTA_DENOUNCE_REJECTED = -0.075;
const double Diplomacy::STANDING_DELTA_GIFT_ACCEPTED = 0.15;
const double Diplomacy::STANDING_DELTA_NON_AGGRESSION_PACT_ACCEPTED = 0.05;
const double Diplomacy::STANDING_DELTA_NON_AGGRESSION_PACT_REJECTED = -0.05;
const double Diplomacy::STANDING_DELTA_NON_AGGRESSION_PACT_TERMINATED = -0.15;
const double Diplomacy::STANDING_DELTA_OPEN_BORDERS_ACCEPTED = 0.05;
const double Diplomacy::STANDING_DELTA_OPEN_BORDERS_REJECTED = -0.05;
const double Diplomacy::STANDING_DELTA_OPEN_BORDERS_TERMINATED = -0.15;
const double Diplomacy::STANDING_DELTA_PEACE_ACCEPTED = 0.05;
const double Diplomacy::STANDING_DELTA_PEACE_REJECTED = -0.05;
const double Diplomacy::STANDING_DELTA_PRAISE_ACCEPTED = 0.15;
const double Diplomacy::STANDING_DELTA_RESEARCH_PACT_ACCEPTED = 0.05;
const double Diplomacy::STANDING_DELTA_RESEARCH_PACT_REJECTED = -0.05;
const double Diplomacy::STANDING_DELTA_RESEARCH_PACT_TERMINATED = -0.15;
const double Diplomacy::STANDING_DELTA_TRADING_PACT_ACCEPTED = 0.05;
const double Diplomacy::STANDING_DELTA_TRADING_PACT_REJECTED = -0.05;
const double Diplomacy::STANDING_DELTA_TRADING_PACT_TERMINATED = -0.15;
const double Diplomacy::STANDING_DELTA_TRIBUTE_ACCEPTED = -0.15;
const double Diplomacy::STANDING_DELTA_TRIBUTE_REJECTED = -0.15;
const double Diplomacy::STANDING_DELTA_WAR_DECLARED = -0.45;
const double Diplomacy::STANDING_DELTA_WITHDRAWAL_ACCEPTED = -0.05;
const double Diplomacy::STANDING_DELTA_WITHDRAWAL_REJECTED = -0.15;

const std::string Diplomacy::STANDING_STRING_HOSTILE = "Hostile";
const std::string Diplomacy::STANDING_STRING_NEUTRAL = "Neutral";
const std::string Diplomacy::STANDING_STRING_FRIENDLY = "Friendly";
// The order must follow StandingGrade, because getStandingString uses the grade as the index. The
// array copies the three strings, so they have to be defined above it.
const std::string Diplomacy::STANDING_STRINGS[3] = {STANDING_STRING_HOSTILE, STANDING_STRING_NEUTRAL,
                                                    STANDING_STRING_FRIENDLY};

namespace {

// About 0.767 and 0.233. Both grade functions compare against these, which keeps them in step:
// detailed grades 5 and 6 are Friendly, 2 to 4 Neutral, 0 and 1 Hostile.
constexpr double FRIENDLY_MIN = 23.0 / 30.0;
constexpr double NEUTRAL_MIN = 7.0 / 30.0;

const char* const BULLET = "<br/><icon texture='GUI/Bullet'/>";

} // namespace

// Both vectors get a slot for the greatest number of players, so a player ID serves directly as
// the index. Until initialize runs, standings are even and counters are 0, which is neither rest
// nor aggression.
Diplomacy::Diplomacy(Player& player)
    : aggression(static_cast<std::size_t>(World::PLAYERS_MAX), 0.0),
      player(player),
      standings(static_cast<std::size_t>(World::PLAYERS_MAX), 0.5),
      world(player.getWorld()) {}

Diplomacy::~Diplomacy() = default;

unsigned int Diplomacy::getTurn() const {
    return world.getParameters().getTurn();
}

void Diplomacy::announce() const {
    // The message is handed a non-const pointer, so the cast lets this const method announce the
    // diplomacy.
    world.sendMessage(WorldMessage::DIPLOMACY_CHANGED, const_cast<Diplomacy*>(this));
}

// Start-up and the turn step.

void Diplomacy::initialize() {
    initializeAggression();
    initializeStandings();
}

void Diplomacy::initializeStandings() {
    for (Player* other : world.getPlayerManager().getItems()) {
        // Empty slots and the player's own slot keep the 0.5 set by the constructor.
        if (other == nullptr || other == &player || idOf(*other) >= standings.size()) {
            continue;
        }
        // The draw lies around the even 0.5 and so starts Neutral; this player's modifiers for the
        // other's faction then shift it before it is stored.
        double standing = orvek::core::getThreadRand()._get(0.45, 0.55);
        if (other->getFaction() != nullptr) {
            player.getModifiers().modifyStanding(standing, *other->getFaction());
        }
        standings[idOf(*other)] = standing;
    }
}

void Diplomacy::initializeAggression() {
    // Players that are not native keep counters of 0, which modifyAggressionAgainst leaves
    // untouched.
    if (!player.isNative()) {
        return;
    }
    const Faction* faction = player.getFaction();
    const Faction::AI* ai = faction == nullptr ? nullptr : faction->getAI();
    const Faction::AI::AttackAgent* attack = ai == nullptr ? nullptr : ai->getAttackAgent();
    const PlayerManager& players = world.getPlayerManager();
    for (unsigned int i = 0; i < aggression.size(); ++i) {
        const Player* other = players.contains(i);
        if (other == nullptr || other == &player) {
            continue;
        }
        // A faction with an attack agent starts with a positive counter, a rest within the agent's
        // bounds. Without one the counter starts negative, so the native is aggressive from the
        // outset.
        if (attack != nullptr) {
            aggression[i] = orvek::core::getThreadRand()._get(attack->getInitialRestMin(), attack->getInitialRestMax());
        } else {
            aggression[i] = -orvek::core::getThreadRand()._get(AGGRESSION_MIN, AGGRESSION_MAX);
        }
    }
}

void Diplomacy::process() {
    processAggression();
}

void Diplomacy::processAggression() {
    if (!player.isNative()) {
        return;
    }
    const PlayerManager& players = world.getPlayerManager();
    for (unsigned int i = 0; i < aggression.size(); ++i) {
        const Player* other = players.contains(i);
        // A counter runs only while the other player counts this one as an enemy; otherwise it
        // stays frozen at its present value.
        if (other == nullptr || other == &player || !other->getDiplomacy().hasEnemy(player)) {
            continue;
        }
        // The amount carries the counter's sign, so that both phases move toward zero: with a
        // modifier of 1, a rest of 3 becomes 2, and an aggression of -3 becomes -2.
        if (aggression[i] > 0.0) {
            modifyAggressionAgainst(*other, 1.0);
        } else if (aggression[i] < 0.0) {
            modifyAggressionAgainst(*other, -1.0);
        }
    }
}

// Standings.

double Diplomacy::getStanding(const Player& other) const {
    const unsigned int id = idOf(other);
    // An ID without a slot reads as an even standing, the same value a fresh slot holds.
    return id < standings.size() ? standings[id] : 0.5;
}

void Diplomacy::changeStanding(double delta, const Player& other) {
    const unsigned int id = idOf(other);
    if (id >= standings.size()) {
        return;
    }
    double standing = standings[id] + delta;
    if (standing < 0.0) {
        standing = 0.0;
    } else if (standing >= 1.0) {
        standing = 1.0;
    }
    standings[id] = standing;
}

unsigned int Diplomacy::getStandingGrade(double standing) {
    // The comparisons are strict: a standing exactly on a threshold belongs to the lower grade.
    if (standing > FRIENDLY_MIN) {
        return Friendly;
    }
    return standing > NEUTRAL_MIN ? Neutral : Hostile;
}

unsigned int Diplomacy::getStandingGrade(const Player& other) const {
    return getStandingGrade(getStanding(other));
}

// Tests run from the top down, so the first threshold exceeded decides: 0.95 gives 6, 0.7 gives 4,
// 0.5 gives 3 and exactly 0.4 gives 2.
unsigned int Diplomacy::getDetailedStandingGrade(double standing) {
    if (standing > 0.9) {
        return 6;
    }
    if (standing > FRIENDLY_MIN) {
        return 5;
    }
    if (standing > 0.6) {
        return 4;
    }
    if (standing > 0.4) {
        return 3;
    }
    if (standing > NEUTRAL_MIN) {
        return 2;
    }
    return standing > 0.1 ? 1 : 0;
}

// Partner sets.

bool Diplomacy::hasAlly(const Player& other) const {
    // The set holds non-const pointers, hence the cast; the lookup itself changes nothing on the
    // player. The other partner tests do the same.
    return allies.count(const_cast<Player*>(&other)) != 0;
}

bool Diplomacy::hasEnemy(const Player& other) const {
    return enemies.count(const_cast<Player*>(&other)) != 0;
}

bool Diplomacy::hasNonAggressionPartner(const Player& other) const {
    return nonAggressionPartners.count(const_cast<Player*>(&other)) != 0;
}

bool Diplomacy::hasOpenBordersPartner(const Player& other) const {
    return openBordersPartners.count(const_cast<Player*>(&other)) != 0;
}

bool Diplomacy::hasResearchPartner(const Player& other) const {
    return researchPartners.count(const_cast<Player*>(&other)) != 0;
}

bool Diplomacy::hasTradingPartner(const Player& other) const {
    return tradingPartners.count(const_cast<Player*>(&other)) != 0;
}

// Logs.

void Diplomacy::logAction(unsigned int type, const Player& other) {
    if (type == Action::Goodbye) {
        return;
    }
    // Appending with the current turn keeps the log in turn order. The backward walks that stop at
    // the first entry too old depend on this.
    actionLog.push_back(LogEntry{idOf(other), getTurn(), type});
    announce();
}

// Unlike logAction, this sends no announcement.
void Diplomacy::logContract(unsigned int type, const Player& other) {
    contractLog.push_back(LogEntry{idOf(other), getTurn(), type});
}

namespace {

// Newest first, stopping at the first entry older than the window.
bool withinLastTurns(const std::vector<Diplomacy::LogEntry>& log, unsigned int type, unsigned int turns,
                     const Player* other, unsigned int turn) {
    for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
        // The sum is widened to 64 bits because a very large window would wrap in 32 bits and end
        // the walk too early. With a window of 10 at turn 17, an entry of turn 7 still counts and
        // one of turn 6 stops the search.
        if (static_cast<unsigned long long>(entry->turn) + turns < turn) {
            return false;
        }
        if (entry->type == type && (other == nullptr || entry->playerID == other->getID())) {
            return true;
        }
    }
    return false;
}

// An entry dated after the current turn counts as 0 turns old, and the upper limit keeps the
// result from turning negative, which callers would read as "never".
int turnsSince(unsigned int from, unsigned int to) {
    return to >= from ? static_cast<int>(std::min<unsigned int>(to - from, std::numeric_limits<int>::max())) : 0;
}

} // namespace

bool Diplomacy::hasPerformedActionWithinLastTurns(unsigned int type, unsigned int turns, const Player* other) const {
    return withinLastTurns(actionLog, type, turns, other, getTurn());
}

bool Diplomacy::hasEnteredContractWithinLastTurns(unsigned int type, unsigned int turns, const Player& other) const {
    return withinLastTurns(contractLog, type, turns, &other, getTurn());
}

// Walks the whole log without a window, so the first match from the back is the latest performance
// however long ago it was.
int Diplomacy::getTurnsSinceActionWasLastPerformed(unsigned int type, const Player* other) const {
    for (auto entry = actionLog.rbegin(); entry != actionLog.rend(); ++entry) {
        if (entry->type == type && (other == nullptr || entry->playerID == other->getID())) {
            return turnsSince(entry->turn, getTurn());
        }
    }
    return -1;
}

int Diplomacy::getContractDuration(unsigned int type, const Player& other) const {
    const Players* set = nullptr;
    switch (type) {
    case AllianceContract:
        set = &allies;
        break;
    case NonAggressionPactContract:
        set = &nonAggressionPartners;
        break;
    case ResearchPactContract:
        set = &researchPartners;
        break;
    case TradingPactContract:
        set = &tradingPartners;
        break;
    case WarContract:
        set = &enemies;
        break;
    // Open borders end up here too, as does any unknown type.
    default:
        return -1;
    }
    // Membership is tested first because the log keeps entries of contracts that have since ended;
    // without this test an ended pact would still report a duration.
    if (set->count(const_cast<Player*>(&other)) == 0) {
        return -1;
    }
    // The newest matching entry is the start of the running contract, since a pact may have been
    // entered, left and entered again.
    for (auto entry = contractLog.rbegin(); entry != contractLog.rend(); ++entry) {
        if (entry->type == type && entry->playerID == other.getID()) {
            return turnsSince(entry->turn, getTurn());
        }
    }
    // A partner in the set without a matching log entry has no known start, and gets the same -1.
    return -1;
}

// Native aggression.

double Diplomacy::getAggression(const Player& other) const {
    const unsigned int id = idOf(other);
    return id < aggression.size() ? aggression[id] : 0.0;
}

void Diplomacy::setAggression(const Player& other, double value) {
    const unsigned int id = idOf(other);
    // An ID without a slot is ignored here and reads as 0 in getAggression, so it never counts as
    // aggression.
    if (id < aggression.size()) {
        aggression[id] = value;
    }
}

bool Diplomacy::hasAggressionAgainst(const Player& other) const {
    return getAggression(other) < 0.0;
}

double Diplomacy::getAggressionModifier(const Player& other) const {
    double modifier = 1.0;
    other.getModifiers().modifyAlienAggression(modifier);
    const WorldParameters& parameters = world.getParameters();
    // From setting 2 upward, computer players are measured by their own modifiers alone, and the
    // game's general factor is left out for them.
    if (other.isAIControlled() && parameters.getAlienAggression() >= 2) {
        return modifier;
    }
    return modifier * parameters.getAlienAggressionModifier();
}

// A positive amount is hostile in both phases: it shortens a rest or deepens an aggression. A rest
// of 2 hit by 3 at modifier 1 falls to -1, and a draw of 14 makes it -15. An aggression of -1
// given -1 reaches 0, and a draw of 35 starts a rest of 35. A counter of exactly 0 matches neither
// branch and stays 0.
void Diplomacy::modifyAggressionAgainst(const Player& other, double amount) {
    const unsigned int id = idOf(other);
    if (id >= aggression.size()) {
        return;
    }
    double& counter = aggression[id];
    if (counter > 0.0) {
        // The modifier scales only the loss of rest; aggression below runs by the plain amount.
        counter -= amount * getAggressionModifier(other);
        // Zero counts as crossed. Left at 0, the counter would match neither branch again and the
        // cycle would stop; the test for the end of an aggression includes 0 for the same reason.
        if (counter <= 0.0) {
            counter -= orvek::core::getThreadRand()._get(AGGRESSION_MIN, AGGRESSION_MAX);
        }
    } else if (counter < 0.0) {
        counter -= amount;
        if (counter >= 0.0) {
            counter += orvek::core::getThreadRand()._get(REST_MIN, REST_MAX);
        }
    }
}

void Diplomacy::provokeBy(const Player& other, double amount) {
    const double counter = getAggression(other);
    const double promised = getPromisedRest(other);
    if (counter > 0.0 && promised > 0.0) {
        // The floor is the smaller of the present counter and the promised rest, so a provocation
        // never lengthens a rest. At modifier 1, a counter of 20 with 12 promised and an amount of
        // 10 stops at 12 instead of 10; a counter of 8 with 12 promised stays at 8.
        setAggression(other, std::max(counter - amount * getAggressionModifier(other), std::min(counter, promised)));
        return;
    }
    // With no promise left, or with an aggression already running, the full amount applies and a
    // rest may flip into an aggression.
    modifyAggressionAgainst(other, amount);
}

// Works from the faction's shortest starting rest, not from the counter. With a minimum of 30 and
// a modifier of 1.5, turn 11 leaves 30 - 10 * 1.5 = 15, and turn 21 leaves 0.
double Diplomacy::getPromisedRest(const Player& other) const {
    const Faction* faction = player.getFaction();
    const Faction::AI* ai = faction == nullptr ? nullptr : faction->getAI();
    const Faction::AI::AttackAgent* attack = ai == nullptr ? nullptr : ai->getAttackAgent();
    if (!player.isNative() || attack == nullptr) {
        return 0.0;
    }
    // The rest drawn when the world was made, in its first turn, counts down
    // by the modifier from the second turn on.
    const double turns = static_cast<double>(getTurn()) - 1.0;
    // A negative modifier is held at 0, otherwise the promise would grow with each turn.
    const double modifier = std::max(getAggressionModifier(other), 0.0);
    return std::max(static_cast<double>(attack->getInitialRestMin()) - turns * modifier, 0.0);
}

// Texts.

std::string Diplomacy::getStandingString(unsigned int grade) {
    // Grades beyond Friendly give an empty string instead of reading past the array.
    return grade < 3 ? STANDING_STRINGS[grade] : std::string();
}

std::string Diplomacy::getDetailedStandingString(const orvek::core::LanguageManager& languageManager,
                                                 const Player& other) const {
    if (player.isEliminated() || other.isEliminated()) {
        return languageManager.get("GUI/Eliminated");
    }
    return languageManager.get("GUI/DetailedStanding" + orvek::core::toString(getShownStandingGrade(other)));
}

const unsigned int Diplomacy::MOOD_MEMORY_TURNS = 10;

unsigned int Diplomacy::getShownStandingGrade(const Player& other) const {
    const unsigned int grade = getDetailedStandingGrade(getStanding(other));
    constexpr unsigned int DISTRUST = 2;
    // Past actions can only cool the mood down to distrust, so a grade already that low needs no
    // look at the log.
    if (grade <= DISTRUST) {
        return grade;
    }
    const unsigned int id = idOf(other);
    const unsigned int turn = getTurn();
    for (auto entry = actionLog.rbegin(); entry != actionLog.rend(); ++entry) {
        // The log is in turn order, so older entries can be skipped altogether. An action of turn
        // 5 still weighs at turn 14 and ends the walk at turn 15.
        if (entry->turn + MOOD_MEMORY_TURNS <= turn) {
            break;
        }
        if (entry->playerID != id) {
            continue;
        }
        switch (entry->type) {
        case Action::TerminateAlliance:
        case Action::TerminateNonAggressionPact:
        case Action::TerminateResearchPact:
        case Action::TerminateTradingPact:
        case Action::Condemn:
        case Action::DemandWithdrawal:
        case Action::DemandTribute0:
        case Action::Denounce:
            return DISTRUST;
        default:
            // Leaves the switch only; the walk goes on, since an older entry within the window may
            // still be a hostile one.
            break;
        }
    }
    return grade;
}

// Builds one bulleted line for each relation that holds, in a fixed order, and gives an empty
// string once either player is defeated or when no relation holds.
std::string Diplomacy::getString(const Player& other, bool withIncome) const {
    if (player.isDefeated() || other.isDefeated()) {
        return std::string();
    }
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    std::string text;
    if (hasAlly(other)) {
        text += std::string(BULLET) + "<style name='Small' color='Green'/>" + language.get("GUI/Alliance") +
                "<style name='Small'/>";
    }
    if (hasEnemy(other)) {
        text += std::string(BULLET) + "<style name='Small' color='Red'/>" + language.get("GUI/War") +
                "<style name='Small'/>";
    }
    if (hasNonAggressionPartner(other)) {
        text += std::string(BULLET) + language.get("GUI/NonAggressionPact");
    } else {
        // The casts turn the -1 of "never performed" into the largest unsigned value, so it loses
        // the minimum below and fails the limit of 5.
        const unsigned int acknowledged =
            static_cast<unsigned int>(getTurnsSinceActionWasLastPerformed(Action::NonAggressionPactTerminated, nullptr));
        const unsigned int terminated =
            static_cast<unsigned int>(getTurnsSinceActionWasLastPerformed(Action::TerminateNonAggressionPact, &other));
        const unsigned int turns = std::min(acknowledged, terminated);
        // A pact that ended lately is still listed, with the turns left of five: ended 2 turns ago
        // it shows 3, at 5 turns it shows 0, and from the sixth the line is gone.
        if (turns <= 5) {
            const std::string left = orvek::core::toString(5 - turns);
            orvek::core::Formatter formatter(language.get(TurnCount::keyOf(language, "GUI/(TURNS)", left)));
            formatter % left;
            text += std::string(BULLET) + language.get("GUI/NonAggressionPact") + " " + formatter.str();
        }
    }
    if (hasOpenBordersPartner(other)) {
        text += std::string(BULLET) + language.get("GUI/OpenBorders");
    }
    if (hasResearchPartner(other)) {
        text += std::string(BULLET) + language.get("GUI/ResearchPact");
        if (withIncome) {
            text += " " +
                    Formatter::formatResource(player.getResearchPerTurnFromResearchPact(other), true, true, false) +
                    " <icon texture='Resources/Research'/>";
        }
    }
    if (hasTradingPartner(other)) {
        text += std::string(BULLET) + language.get("GUI/TradingPact");
        if (withIncome) {
            text += " " + Formatter::formatResource(player.getCreditsPerTurnFromTradingPact(other), true, true, false) +
                    " <icon texture='Resources/Credits'/>";
        }
    }
    return text;
}

} // namespace tarsune::world
