#include "game/World/Diplomacy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/DiplomacyAgent.h"
#include "game/World/DiplomacyAnswers.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/Formatter.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/RecordContext.h"
#include "game/World/RecordReader.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/TurnCount.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

using Action = DiplomacyAction;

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
const std::string Diplomacy::STANDING_STRINGS[3] = {STANDING_STRING_HOSTILE, STANDING_STRING_NEUTRAL,
                                                    STANDING_STRING_FRIENDLY};

namespace {

constexpr double FRIENDLY_MIN = 23.0 / 30.0;
constexpr double NEUTRAL_MIN = 7.0 / 30.0;

const char* const BULLET = "<br/><icon texture='GUI/Bullet'/>";

// Log entries on the wire: the turn, the type and the player ID in a byte
// each; the whole turns follow in a record of their own.
constexpr unsigned int LOG_TURN_WIDTH = 1;

unsigned int idOf(const Player& player) {
    return player.getID();
}

bool isContractType(unsigned int type) {
    return type <= Diplomacy::OpenBordersContract && type != 2;
}

void writeLog(orvek::core::Packet& packet, const std::vector<Diplomacy::LogEntry>& log) {
    if (log.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Vector contains too many elements.");
    }
    packet << static_cast<unsigned short>(log.size());
    for (const Diplomacy::LogEntry& entry : log) {
        packet.encode(entry.turn, LOG_TURN_WIDTH);
        packet << static_cast<unsigned char>(entry.type) << static_cast<unsigned char>(entry.playerID);
    }
}

std::vector<Diplomacy::LogEntry> readLog(RecordReader& in, bool contracts) {
    orvek::core::Packet& packet = in.getPacket();
    const unsigned int count = in.read16();
    std::vector<Diplomacy::LogEntry> log;
    log.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        Diplomacy::LogEntry entry;
        unsigned char type = 0;
        unsigned char playerID = 0;
        packet.decode(entry.turn, LOG_TURN_WIDTH);
        packet >> type >> playerID;
        in.check();
        entry.type = type;
        entry.playerID = playerID;
        if (contracts ? !isContractType(entry.type) : (entry.type == 0 || entry.type > Action::TYPE_MAX)) {
            ORVEK_THROW(std::string(contracts ? "Contract type " : "Action code ") +
                        orvek::core::toString(entry.type) + " in the diplomacy log is unknown.");
        }
        if (entry.playerID >= static_cast<unsigned int>(World::PLAYERS_MAX)) {
            ORVEK_THROW("Player ID " + orvek::core::toString(entry.playerID) +
                        " in the diplomacy log lies outside the player table.");
        }
        log.push_back(entry);
    }
    return log;
}

void writeTurns(orvek::core::Packet& packet, const std::vector<Diplomacy::LogEntry>& log) {
    if (log.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Vector contains too many elements.");
    }
    packet << static_cast<unsigned short>(log.size());
    for (const Diplomacy::LogEntry& entry : log) {
        packet << entry.turn;
    }
}

std::vector<unsigned int> readTurns(RecordReader& in) {
    const unsigned int count = in.read16();
    std::vector<unsigned int> turns;
    turns.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        turns.push_back(in.read32());
    }
    return turns;
}

bool matches(const std::vector<Diplomacy::LogEntry>& log, const std::vector<unsigned int>& turns) {
    if (log.size() != turns.size()) {
        return false;
    }
    for (std::size_t i = 0; i < log.size(); ++i) {
        if ((turns[i] & 0xFFu) != (log[i].turn & 0xFFu)) {
            return false;
        }
    }
    return true;
}

void writeValues(orvek::core::Packet& packet, const std::vector<double>& values) {
    if (values.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Vector contains too many elements.");
    }
    packet << static_cast<unsigned short>(values.size());
    for (const double value : values) {
        packet << value;
    }
}

// A vector of exactly one value per player slot, each finite and, for
// standings, within 0 .. 1.
std::vector<double> readValues(RecordReader& in, const char* what, bool unit) {
    const unsigned int count = in.read16();
    if (count != static_cast<unsigned int>(World::PLAYERS_MAX)) {
        ORVEK_THROW(std::string("Diplomacy ") + what + " hold " + orvek::core::toString(count) +
                    " entries instead of " + orvek::core::toString(World::PLAYERS_MAX) + ".");
    }
    std::vector<double> values(count, 0.0);
    for (double& value : values) {
        in.getPacket() >> value;
        in.check();
        if (!std::isfinite(value) || (unit && (value < 0.0 || value > 1.0))) {
            ORVEK_THROW(std::string("Diplomacy ") + what + " hold a value out of range.");
        }
    }
    return values;
}

void writeSet(orvek::core::Packet& packet, const Diplomacy::Players& set) {
    packet << static_cast<unsigned short>(set.size());
    for (const Player* member : set) {
        packet << static_cast<unsigned short>(member->getID());
    }
}

std::vector<unsigned int> readSet(RecordReader& in, const RecordContext& context) {
    const unsigned int count = in.read16();
    std::vector<unsigned int> ids;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int id = in.read16();
        if (!context.has(RecordContext::PLAYER, id)) {
            ORVEK_THROW("Entity with ID " + orvek::core::toString(id) + " does not exist.");
        }
        ids.push_back(id);
    }
    return ids;
}

} // namespace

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
    world.sendMessage(WorldMessage::DIPLOMACY_CHANGED, const_cast<Diplomacy*>(this));
}

// Start-up and the turn step.

void Diplomacy::initialize() {
    initializeAggression();
    initializeStandings();
}

void Diplomacy::initializeStandings() {
    for (Player* other : world.getPlayerManager().getItems()) {
        if (other == nullptr || other == &player || idOf(*other) >= standings.size()) {
            continue;
        }
        double standing = orvek::core::getThreadRand()._get(0.45, 0.55);
        if (other->getFaction() != nullptr) {
            player.getModifiers().modifyStanding(standing, *other->getFaction());
        }
        standings[idOf(*other)] = standing;
    }
}

void Diplomacy::initializeAggression() {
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
        if (other == nullptr || other == &player || !other->getDiplomacy().hasEnemy(player)) {
            continue;
        }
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
    if (standing > FRIENDLY_MIN) {
        return Friendly;
    }
    return standing > NEUTRAL_MIN ? Neutral : Hostile;
}

unsigned int Diplomacy::getStandingGrade(const Player& other) const {
    return getStandingGrade(getStanding(other));
}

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
    actionLog.push_back(LogEntry{idOf(other), getTurn(), type});
    announce();
}

void Diplomacy::logContract(unsigned int type, const Player& other) {
    contractLog.push_back(LogEntry{idOf(other), getTurn(), type});
}

namespace {

// Newest first, stopping at the first entry older than the window.
bool withinLastTurns(const std::vector<Diplomacy::LogEntry>& log, unsigned int type, unsigned int turns,
                     const Player* other, unsigned int turn) {
    for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
        if (static_cast<unsigned long long>(entry->turn) + turns < turn) {
            return false;
        }
        if (entry->type == type && (other == nullptr || entry->playerID == other->getID())) {
            return true;
        }
    }
    return false;
}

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
    default:
        return -1;
    }
    if (set->count(const_cast<Player*>(&other)) == 0) {
        return -1;
    }
    for (auto entry = contractLog.rbegin(); entry != contractLog.rend(); ++entry) {
        if (entry->type == type && entry->playerID == other.getID()) {
            return turnsSince(entry->turn, getTurn());
        }
    }
    return -1;
}

// Native aggression.

double Diplomacy::getAggression(const Player& other) const {
    const unsigned int id = idOf(other);
    return id < aggression.size() ? aggression[id] : 0.0;
}

void Diplomacy::setAggression(const Player& other, double value) {
    const unsigned int id = idOf(other);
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
    if (other.isAIControlled() && parameters.getAlienAggression() >= 2) {
        return modifier;
    }
    return modifier * parameters.getAlienAggressionModifier();
}

void Diplomacy::modifyAggressionAgainst(const Player& other, double amount) {
    const unsigned int id = idOf(other);
    if (id >= aggression.size()) {
        return;
    }
    double& counter = aggression[id];
    if (counter > 0.0) {
        counter -= amount * getAggressionModifier(other);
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
        setAggression(other, std::max(counter - amount * getAggressionModifier(other), std::min(counter, promised)));
        return;
    }
    modifyAggressionAgainst(other, amount);
}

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
    const double modifier = std::max(getAggressionModifier(other), 0.0);
    return std::max(static_cast<double>(attack->getInitialRestMin()) - turns * modifier, 0.0);
}

// Rules.

bool Diplomacy::canPerformAction(unsigned int type, const Player& other) const {
    if (type == Action::None) {
        return true;
    }
    if (other.isDefeated()) {
        return false;
    }
    const Diplomacy& theirs = other.getDiplomacy();
    const auto did = [this, &other](unsigned int code, unsigned int turns) {
        return hasPerformedActionWithinLastTurns(code, turns, &other);
    };
    const auto didToAnyone = [this](unsigned int code, unsigned int turns) {
        return hasPerformedActionWithinLastTurns(code, turns, nullptr);
    };
    const auto theyDid = [this, &theirs](unsigned int code, unsigned int turns) {
        return theirs.hasPerformedActionWithinLastTurns(code, turns, &player);
    };
    const bool war = hasEnemy(other);
    const bool allied = hasAlly(other);
    const bool pact = hasNonAggressionPartner(other);
    if (type == Action::DeclareWar) {
        return !war && !allied && !pact && !did(Action::TerminateNonAggressionPact, 5) &&
               !theyDid(Action::TerminateNonAggressionPact, 5);
    }
    if (other.isNative()) {
        return false;
    }
    switch (type) {
    case Action::OfferAlliance:
        return !allied && !war && pact && !did(Action::OfferAlliance, COOLDOWN_OFFER_ALLIANCE) &&
               !did(Action::TerminateAlliance, 10) && !theyDid(Action::TerminateAlliance, 10);
    case Action::OfferNonAggressionPact:
        return !pact && !war && !allied && !did(Action::OfferNonAggressionPact, COOLDOWN_OFFER_NON_AGGRESSION_PACT) &&
               !did(Action::TerminateNonAggressionPact, 10) && !theyDid(Action::TerminateNonAggressionPact, 10);
    case Action::OfferPeace:
        return war && !did(Action::OfferPeace, COOLDOWN_OFFER_PEACE) && !did(Action::DeclareWar, 10) &&
               !theyDid(Action::DeclareWar, 10);
    case Action::OfferResearchPact:
        return !hasResearchPartner(other) && !war && !did(Action::OfferResearchPact, COOLDOWN_OFFER_RESEARCH_PACT) &&
               !did(Action::TerminateResearchPact, 10) && !theyDid(Action::TerminateResearchPact, 10);
    case Action::OfferTradingPact:
        return !hasTradingPartner(other) && !war && !did(Action::OfferTradingPact, COOLDOWN_OFFER_TRADING_PACT) &&
               !did(Action::TerminateTradingPact, 10) && !theyDid(Action::TerminateTradingPact, 10);
    case Action::TerminateAlliance:
        return allied && !hasEnteredContractWithinLastTurns(AllianceContract, MINIMUM_DURATION_ALLIANCE, other);
    case Action::TerminateNonAggressionPact:
        return pact && !allied &&
               !hasEnteredContractWithinLastTurns(NonAggressionPactContract, MINIMUM_DURATION_NON_AGGRESSION_PACT,
                                                  other);
    case Action::TerminateResearchPact:
        return hasResearchPartner(other) &&
               !hasEnteredContractWithinLastTurns(ResearchPactContract, MINIMUM_DURATION_RESEARCH_PACT, other);
    case Action::TerminateTradingPact:
        return hasTradingPartner(other) &&
               !hasEnteredContractWithinLastTurns(TradingPactContract, MINIMUM_DURATION_TRADING_PACT, other);
    case Action::Condemn:
        return !did(Action::Condemn, COOLDOWN_CONDEMN) && !theyDid(Action::Condemn, COOLDOWN_CONDEMN);
    case Action::DemandWithdrawal:
        return !war && !allied && !pact && !did(Action::DemandWithdrawal, COOLDOWN_DEMAND_WITHDRAWAL) &&
               other.hasTroopConcentrationsAtBordersOfPlayer(player);
    case Action::OfferGift0:
        return player.getCredits() > 10.0 && !war && !did(Action::DeclareWar, 10) &&
               !did(Action::OfferGift0, COOLDOWN_OFFER_GIFT);
    case Action::DemandTribute0:
        return other.getCredits() > 10.0 && !war && !did(Action::DemandTribute0, COOLDOWN_DEMAND_TRIBUTE);
    case Action::OfferShareMap: {
        const std::size_t territories = world.getTerritoryManager().getItems().size();
        const bool bothExplored = player.getExploredTerritories().size() == territories &&
                                  other.getExploredTerritories().size() == territories;
        return !war && !bothExplored && !did(Action::OfferShareMap, COOLDOWN_OFFER_SHARE_MAP) &&
               !theyDid(Action::OfferShareMap, COOLDOWN_OFFER_SHARE_MAP);
    }
    case Action::Denounce:
        return !war && !didToAnyone(Action::Denounce, COOLDOWN_DENOUNCE) && !didToAnyone(Action::Praise, 10);
    case Action::Praise:
        return !didToAnyone(Action::Praise, COOLDOWN_PRAISE) && !didToAnyone(Action::Denounce, 10);
    case Action::OfferOpenBorders:
        return !hasOpenBordersPartner(other) && !war && !allied &&
               !did(Action::OfferOpenBorders, COOLDOWN_OFFER_OPEN_BORDERS) && !did(Action::TerminateOpenBorders, 10) &&
               !theyDid(Action::TerminateOpenBorders, 10);
    case Action::TerminateOpenBorders:
        return hasOpenBordersPartner(other) && !allied &&
               !hasEnteredContractWithinLastTurns(OpenBordersContract, MINIMUM_DURATION_OPEN_BORDERS, other);
    default:
        return false;
    }
}

const DiplomacyAction* Diplomacy::getPendingActionFrom(const Player& other) const {
    const auto found = pendingActions.find(idOf(other));
    return found == pendingActions.end() ? nullptr : &found->second;
}

bool Diplomacy::answersPendingMessage(unsigned int code, const Player& other) const {
    const DiplomacyAction* pending = getPendingActionFrom(other);
    if (pending == nullptr) {
        return false;
    }
    const std::vector<unsigned int> answers = DiplomacyAnswers::getAnswers(pending->getType());
    return std::find(answers.begin(), answers.end(), code) != answers.end();
}

void Diplomacy::deliver(const DiplomacyAction& action, Player& other) {
    // The reply the other player owes replaces whatever it owed before;
    // this player's own answer settles what it owed.
    DiplomacyAction waiting = action;
    if ((action.getType() == Action::AcceptCreditsForDeal0 || action.getType() == Action::RejectCreditsForDeal0) &&
        waiting.getDealType().empty()) {
        // The deal negotiated is the one the other player asked credits for.
        if (const DiplomacyAction* demand = getPendingActionFrom(other)) {
            waiting.setDealType(demand->getDealType());
        }
    }
    pendingActions.erase(idOf(other));
    other.getDiplomacy().pendingActions.insert_or_assign(idOf(player), waiting);
    if (other.isAIControlled() || player.isNative()) {
        // A computer receiver answers through its own diplomacy agent, at
        // once; so does a human one addressed by natives.
        other.getAI().getDiplomacyAgent().respondToAction(waiting.getType(), player, waiting.getAmount(),
                                                          waiting.getDealType());
        return;
    }
    world.sendMessage(WorldMessage::DIPLOMACY_ACTION_RECEIVED, &waiting);
}

bool Diplomacy::performAction(unsigned int type, Player& other, const std::string& amount, const std::string& dealType,
                              const std::string& caption) {
    // Numbers are read before anything changes.
    double credits = 0.0;
    unsigned int deal = 0;
    if (!readAction(type, other, amount, dealType, credits, deal)) {
        return false;
    }

    if (!player.isNative()) {
        other.addContact(player);
    }
    logAction(type, other);
    if (!applyRelationAction(type, other) && !applyStandingAction(type, other)) {
        applyExchangeAction(type, other, credits);
    }

    if (type == Action::AcceptCreditsForDeal1) {
        // The credits are paid: the demander now performs the deal.
        other.getDiplomacy().performAction(deal, player, std::string(), std::string(), std::string());
    }

    DiplomacyAction action(world, type, &player, &other, amount, dealType);
    action.setCaption(caption);
    deliver(action, other);
    return true;
}

bool Diplomacy::readAction(unsigned int type, const Player& other, const std::string& amount,
                           const std::string& dealType, double& credits, unsigned int& deal) const {
    switch (type) {
    case Action::AcceptCreditsForDeal1:
        if (!DiplomacyAction::parseAmount(amount, credits) || !DiplomacyAction::parseCode(dealType, deal)) {
            ORVEK_WARNING("Diplomatic action " + orvek::core::toString(type) + " of player " +
                          orvek::core::toString(idOf(player)) + " refused: the amount \"" + amount +
                          "\" or the deal \"" + dealType + "\" is not a number.");
            return false;
        }
        break;
    case Action::GiftAccepted1:
    case Action::TributeAccepted1:
        if (!DiplomacyAction::parseAmount(amount, credits)) {
            ORVEK_WARNING("Diplomatic action " + orvek::core::toString(type) + " of player " +
                          orvek::core::toString(idOf(player)) + " refused: the amount \"" + amount +
                          "\" is not a number of credits.");
            return false;
        }
        break;
    default:
        if (type == Action::None || type > Action::TYPE_MAX) {
            ORVEK_WARNING("Diplomatic action " + orvek::core::toString(type) + " of player " +
                          orvek::core::toString(idOf(player)) + " refused: the code is unknown.");
            return false;
        }
        break;
    }
    if (&other == &player) {
        ORVEK_WARNING("Diplomatic action " + orvek::core::toString(type) + " of player " +
                      orvek::core::toString(idOf(player)) + " refused: it is addressed to the player itself.");
        return false;
    }
    return true;
}

bool Diplomacy::applyRelationAction(unsigned int type, Player& other) {
    switch (type) {
    case Action::DeclareWar:
        enterWar(other);
        sendEvents(Event::WarEntered, other);
        if (!player.isNative() && !other.isNative()) {
            player.addEvent(Event::FlavorWarDeclared);
            other.addEvent(Event::FlavorWarDeclared);
        }
        return true;
    case Action::TerminateAlliance:
        exitAlliance(other);
        sendEvents(Event::AllianceTerminated, other);
        return true;
    case Action::TerminateNonAggressionPact:
        exitNonAggressionPact(other);
        sendEvents(Event::NonAggressionTerminated, other);
        return true;
    case Action::TerminateResearchPact:
        exitResearchPact(other);
        return true;
    case Action::TerminateTradingPact:
        exitTradingPact(other);
        return true;
    case Action::Condemn:
        if (hasAlly(other)) {
            exitAlliance(other);
        }
        if (hasNonAggressionPartner(other)) {
            exitNonAggressionPact(other);
        }
        if (!hasEnemy(other)) {
            enterWar(other);
            sendEvents(Event::WarEntered, other);
        }
        return true;
    case Action::AllianceAccepted:
        enterAlliance(other);
        sendEvents(Event::AllianceEntered, other);
        player.addEvent(Event::FlavorAllianceForged);
        other.addEvent(Event::FlavorAllianceForged);
        return true;
    case Action::NonAggressionPactAccepted:
        enterNonAggressionPact(other);
        sendEvents(Event::NonAggressionEntered, other);
        return true;
    case Action::PeaceAccepted:
        enterPeace(other);
        sendEvents(Event::PeaceEntered, other);
        return true;
    case Action::ResearchPactAccepted:
        enterResearchPact(other);
        return true;
    case Action::TradingPactAccepted:
        enterTradingPact(other);
        return true;
    case Action::AcceptOpenBorders:
        enterOpenBorders(other);
        return true;
    case Action::TerminateOpenBorders:
        exitOpenBorders(other);
        return true;
    default:
        return false;
    }
}

bool Diplomacy::applyStandingAction(unsigned int type, Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    switch (type) {
    case Action::AllianceRejected:
        theirs.changeStanding(STANDING_DELTA_ALLIANCE_REJECTED, player);
        return true;
    case Action::NonAggressionPactRejected:
        theirs.changeStanding(STANDING_DELTA_NON_AGGRESSION_PACT_REJECTED, player);
        return true;
    case Action::PeaceRejected:
        theirs.changeStanding(STANDING_DELTA_PEACE_REJECTED, player);
        return true;
    case Action::ResearchPactRejected:
        theirs.changeStanding(STANDING_DELTA_RESEARCH_PACT_REJECTED, player);
        return true;
    case Action::TradingPactRejected:
        theirs.changeStanding(STANDING_DELTA_TRADING_PACT_REJECTED, player);
        return true;
    case Action::RejectOpenBorders:
        theirs.changeStanding(STANDING_DELTA_OPEN_BORDERS_REJECTED, player);
        return true;
    case Action::WithdrawalAccepted:
        theirs.changeStanding(STANDING_DELTA_WITHDRAWAL_ACCEPTED, player);
        theirs.announce();
        return true;
    case Action::WithdrawalRejected:
        theirs.changeStanding(STANDING_DELTA_WITHDRAWAL_REJECTED, player);
        theirs.announce();
        return true;
    case Action::TributeRejected0:
    case Action::TributeRejected1:
        changeStanding(STANDING_DELTA_TRIBUTE_REJECTED, other);
        announce();
        return true;
    case Action::Denounce:
        sendEvents(Event::Denounced, other);
        return true;
    case Action::AcceptDenounce:
        receiveDenounceOrPraise(STANDING_DELTA_DENOUNCE_ACCEPTED, other);
        return true;
    case Action::RejectDenounce:
        receiveDenounceOrPraise(STANDING_DELTA_DENOUNCE_REJECTED, other);
        return true;
    case Action::AcceptPraise:
        receiveDenounceOrPraise(STANDING_DELTA_PRAISE_ACCEPTED, other);
        sendEvents(Event::Praised, other);
        return true;
    default:
        return false;
    }
}

bool Diplomacy::applyExchangeAction(unsigned int type, Player& other, double credits) {
    switch (type) {
    case Action::AcceptCreditsForDeal1:
        player.transferCredits(other, credits);
        return true;
    case Action::GiftAccepted1:
        receiveGift(other, credits);
        return true;
    case Action::TributeAccepted1:
        payTribute(other, credits);
        return true;
    case Action::AcceptShareMap:
        shareMap(other);
        return true;
    default:
        return false;
    }
}

void Diplomacy::queueAction(unsigned int type, Player& other) {
    queuedActions.emplace_back(world, type, &player, &other, std::string(), std::string());
}

void Diplomacy::performQueuedActions() {
    std::list<DiplomacyAction> actions;
    actions.swap(queuedActions);
    for (const DiplomacyAction& action : actions) {
        // An initiative that an earlier action of the flush made void (the
        // pact already entered, the war already ended) is dropped: queued
        // actions pass the rules again.
        if (action.getReceiver() != nullptr && action.getReceiver() != &player &&
            canPerformAction(action.getType(), *action.getReceiver())) {
            performAction(action.getType(), *action.getReceiver(), std::string(), std::string(), std::string());
        }
    }
    queuedActions.clear();
}

void Diplomacy::sendEvents(unsigned int type, const Player& other) const {
    for (Player* receiver : world.getPlayerManager().getItems()) {
        if (receiver == nullptr || (!receiver->hasContact(player) && !receiver->hasContact(other))) {
            continue;
        }
        orvek::core::Packet data;
        data.encode(idOf(player), 1);
        data.encode(idOf(other), 1);
        world.getEventManager().raise(type, static_cast<int>(receiver->getID()), {}, &data);
    }
}

// Contracts.

void Diplomacy::enterContract(unsigned int type, Player& other, Players& set, double delta) {
    logContract(type, other);
    set.insert(&other);
    if (delta != 0.0) {
        changeStanding(delta, other);
    }
    announce();
}

void Diplomacy::exitContract(Player& other, Players& set, double delta) {
    set.erase(&other);
    if (delta != 0.0) {
        changeStanding(delta, other);
    }
    announce();
}

void Diplomacy::enterAlliance(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(AllianceContract, other, allies, STANDING_DELTA_ALLIANCE_ACCEPTED);
    theirs.enterContract(AllianceContract, player, theirs.allies, STANDING_DELTA_ALLIANCE_ACCEPTED);
}

void Diplomacy::enterNonAggressionPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(NonAggressionPactContract, other, nonAggressionPartners, STANDING_DELTA_NON_AGGRESSION_PACT_ACCEPTED);
    theirs.enterContract(NonAggressionPactContract, player, theirs.nonAggressionPartners,
                         STANDING_DELTA_NON_AGGRESSION_PACT_ACCEPTED);
}

void Diplomacy::enterResearchPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(ResearchPactContract, other, researchPartners, STANDING_DELTA_RESEARCH_PACT_ACCEPTED);
    theirs.enterContract(ResearchPactContract, player, theirs.researchPartners, STANDING_DELTA_RESEARCH_PACT_ACCEPTED);
}

void Diplomacy::enterTradingPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(TradingPactContract, other, tradingPartners, STANDING_DELTA_TRADING_PACT_ACCEPTED);
    theirs.enterContract(TradingPactContract, player, theirs.tradingPartners, STANDING_DELTA_TRADING_PACT_ACCEPTED);
}

void Diplomacy::enterOpenBorders(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    enterContract(OpenBordersContract, other, openBordersPartners, STANDING_DELTA_OPEN_BORDERS_ACCEPTED);
    theirs.enterContract(OpenBordersContract, player, theirs.openBordersPartners, STANDING_DELTA_OPEN_BORDERS_ACCEPTED);
}

void Diplomacy::enterWar(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    const bool suppressed = world.isSuppressSendingMessages();
    world.setSuppressMessageSending(true);
    exitContract(other, tradingPartners, 0.0);
    theirs.exitContract(player, theirs.tradingPartners, 0.0);
    exitContract(other, researchPartners, 0.0);
    theirs.exitContract(player, theirs.researchPartners, 0.0);
    world.setSuppressMessageSending(suppressed);
    enterContract(WarContract, other, enemies, STANDING_DELTA_WAR_DECLARED);
    theirs.enterContract(WarContract, player, theirs.enemies, STANDING_DELTA_WAR_DECLARED);
}

void Diplomacy::enterPeace(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, enemies, STANDING_DELTA_PEACE_ACCEPTED);
    theirs.exitContract(player, theirs.enemies, STANDING_DELTA_PEACE_ACCEPTED);
    displaceUnitsOnEveryTerritory();
}

void Diplomacy::exitAlliance(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, allies, 0.0);
    theirs.exitContract(player, theirs.allies, STANDING_DELTA_ALLIANCE_TERMINATED);
    displaceUnitsOnEveryTerritory();
}

void Diplomacy::exitNonAggressionPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, nonAggressionPartners, 0.0);
    theirs.exitContract(player, theirs.nonAggressionPartners, STANDING_DELTA_NON_AGGRESSION_PACT_TERMINATED);
}

void Diplomacy::exitResearchPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, researchPartners, 0.0);
    theirs.exitContract(player, theirs.researchPartners, STANDING_DELTA_RESEARCH_PACT_TERMINATED);
}

void Diplomacy::exitTradingPact(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, tradingPartners, 0.0);
    theirs.exitContract(player, theirs.tradingPartners, STANDING_DELTA_TRADING_PACT_TERMINATED);
}

void Diplomacy::exitOpenBorders(Player& other) {
    Diplomacy& theirs = other.getDiplomacy();
    exitContract(other, openBordersPartners, 0.0);
    theirs.exitContract(player, theirs.openBordersPartners, STANDING_DELTA_OPEN_BORDERS_TERMINATED);
    displaceUnitsOnEveryTerritory();
}

void Diplomacy::displaceUnitsOnEveryTerritory() {
    if (!world.isServer()) {
        return;
    }
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory != nullptr) {
            territory->displaceUnitsWithoutPermissionToEnter();
        }
    }
}

void Diplomacy::terminateAllPactsWith(Player& other) {
    if (hasAlly(other)) {
        exitAlliance(other);
    }
    if (hasTradingPartner(other)) {
        exitTradingPact(other);
    }
    if (hasResearchPartner(other)) {
        exitResearchPact(other);
    }
    if (hasNonAggressionPartner(other)) {
        exitNonAggressionPact(other);
    }
}

// Credits, maps and opinions.

double Diplomacy::getCreditsStandingDelta(double base, double amount, double income) {
    return income > 0.0 ? base * std::min(amount / income * 0.1, 1.0) : base;
}

void Diplomacy::receiveGift(Player& other, double amount) {
    const double income = player.getCreditsPerTurn(true);
    other.setCredits(other.getCredits() - amount);
    player.setCredits(player.getCredits() + amount);
    const double delta = getCreditsStandingDelta(STANDING_DELTA_GIFT_ACCEPTED, amount, income);
    other.getDiplomacy().changeStanding(delta, player);
    changeStanding(delta, other);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &other);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &player);
    other.getDiplomacy().announce();
    announce();
}

void Diplomacy::payTribute(Player& other, double amount) {
    const double income = player.getCreditsPerTurn(true);
    const double delta = getCreditsStandingDelta(STANDING_DELTA_TRIBUTE_ACCEPTED, amount, income);
    player.setCredits(player.getCredits() - amount);
    other.setCredits(other.getCredits() + amount);
    changeStanding(delta, other);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &player);
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &other);
    announce();
    other.getDiplomacy().announce();
    ORVEK_DEBUG("Diplomacy::payTribute: " + player.getFactionName() + " paid " + other.getFactionName() + " " +
                orvek::core::toString(amount) + " credits.");
}

void Diplomacy::receiveDenounceOrPraise(double delta, Player& other) {
    changeStanding(delta, other);
    announce();
    for (Player* third : world.getPlayerManager().getItems()) {
        if (third == nullptr || third->isNative() || third == &player || third == &other ||
            !third->hasContact(player) || !third->hasContact(other)) {
            continue;
        }
        Diplomacy& thirds = third->getDiplomacy();
        const double standing = thirds.getStanding(other);
        ORVEK_DEBUG("Diplomacy::receiveDenounceOrPraise: " + orvek::core::toString(standing));
        thirds.changeStanding((standing - 0.5) * 2.0 * delta, player);
        thirds.announce();
    }
}

void Diplomacy::shareMap(Player& other) {
    player.addExploredTerritories(other.getExploredTerritories());
    other.addExploredTerritories(player.getExploredTerritories());
    player.announceExploredTerritories();
    other.announceExploredTerritories();
}

void Diplomacy::terminateAllPactsAfterElimination() {
    for (Player* other : world.getPlayerManager().getItems()) {
        if (other == nullptr || other->isNative()) {
            continue;
        }
        if (other == &player) {
            allies.clear();
            enemies.clear();
            nonAggressionPartners.clear();
            researchPartners.clear();
        } else {
            Diplomacy& theirs = other->getDiplomacy();
            theirs.allies.erase(&player);
            theirs.enemies.erase(&player);
            theirs.nonAggressionPartners.erase(&player);
            theirs.researchPartners.erase(&player);
        }
        other->getDiplomacy().announce();
    }
}

void Diplomacy::forget(const Player& other) {
    Player* const key = const_cast<Player*>(&other);
    for (Players* set : {&allies, &enemies, &nonAggressionPartners, &openBordersPartners, &researchPartners,
                         &tradingPartners}) {
        set->erase(key);
    }
    queuedActions.remove_if([&other](const DiplomacyAction& action) {
        return action.getActor() == &other || action.getReceiver() == &other;
    });
    pendingActions.erase(idOf(other));
}

// Texts.

std::string Diplomacy::getStandingString(unsigned int grade) {
    return grade < 3 ? STANDING_STRINGS[grade] : std::string();
}

std::string Diplomacy::getDetailedStandingString(const orvek::core::LanguageManager& languageManager,
                                                 const Player& other) const {
    if (player.isEliminated() || other.isEliminated()) {
        return languageManager.get("GUI/Eliminated");
    }
    return languageManager.get("GUI/DetailedStanding" +
                               orvek::core::toString(getDetailedStandingGrade(getStanding(other))));
}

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
        const unsigned int acknowledged =
            static_cast<unsigned int>(getTurnsSinceActionWasLastPerformed(Action::NonAggressionPactTerminated, nullptr));
        const unsigned int terminated =
            static_cast<unsigned int>(getTurnsSinceActionWasLastPerformed(Action::TerminateNonAggressionPact, &other));
        const unsigned int turns = std::min(acknowledged, terminated);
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

// The record body.

void Diplomacy::serialize(orvek::core::Packet& packet, unsigned int pass) {
    const bool full = pass == Serializer::Pass::FULL;
    if (full || pass == Serializer::Pass::VALUES) {
        writeValues(packet, standings);
        writeLog(packet, actionLog);
        writeLog(packet, contractLog);
    }
    if (pass == Serializer::Pass::VALUES) {
        writeValues(packet, aggression);
    }
    if (full || pass == Serializer::Pass::REFERENCES) {
        writeSet(packet, allies);
        writeSet(packet, enemies);
        writeSet(packet, nonAggressionPartners);
        writeSet(packet, researchPartners);
        writeSet(packet, tradingPartners);
        writeSet(packet, openBordersPartners);
    }
}

Diplomacy::Record Diplomacy::read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context) {
    RecordReader in(packet, "Diplomacy");
    Record record;
    const bool full = pass == Serializer::Pass::FULL;
    record.values = full || pass == Serializer::Pass::VALUES;
    record.counters = pass == Serializer::Pass::VALUES;
    record.references = full || pass == Serializer::Pass::REFERENCES;
    if (record.values) {
        record.standings = readValues(in, "standings", true);
        record.actionLog = readLog(in, false);
        record.contractLog = readLog(in, true);
    }
    if (record.counters) {
        record.aggression = readValues(in, "aggression counters", false);
    }
    if (record.references) {
        for (std::vector<unsigned int>& set : record.sets) {
            set = readSet(in, context);
        }
    }
    return record;
}

Diplomacy::Players* Diplomacy::getSet(unsigned int index) {
    Players* const sets[] = {&allies,           &enemies,         &nonAggressionPartners,
                             &researchPartners, &tradingPartners, &openBordersPartners};
    return index < 6 ? sets[index] : nullptr;
}

void Diplomacy::apply(const Record& record) {
    if (record.values) {
        standings = record.standings;
        actionLog = record.actionLog;
        contractLog = record.contractLog;
    }
    if (record.counters) {
        aggression = record.aggression;
    }
    if (record.references) {
        // The IDs were checked against the player table as the records before
        // this one leave it; a player removed meanwhile is left out.
        for (unsigned int i = 0; i < 6; ++i) {
            Players& set = *getSet(i);
            set.clear();
            for (unsigned int id : record.sets[i]) {
                if (Player* member = world.getPlayerManager().contains(id)) {
                    set.insert(member);
                }
            }
        }
    }
}

void Diplomacy::serializeLogTurns(orvek::core::Packet& packet) const {
    writeTurns(packet, actionLog);
    writeTurns(packet, contractLog);
}

Diplomacy::LogTurns Diplomacy::readLogTurns(orvek::core::Packet& packet) {
    RecordReader in(packet, "Diplomacy log turns");
    LogTurns turns;
    turns.actions = readTurns(in);
    turns.contracts = readTurns(in);
    return turns;
}

bool Diplomacy::applyLogTurns(const LogTurns& turns) {
    if (!matches(actionLog, turns.actions) || !matches(contractLog, turns.contracts)) {
        return false;
    }
    for (std::size_t i = 0; i < actionLog.size(); ++i) {
        actionLog[i].turn = turns.actions[i];
    }
    for (std::size_t i = 0; i < contractLog.size(); ++i) {
        contractLog[i].turn = turns.contracts[i];
    }
    return true;
}

void Diplomacy::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    const RecordContext context(world);
    apply(read(packet, pass, context));
}

} // namespace tarsune::world
