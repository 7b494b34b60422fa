/*
 * Warns a human player of coming native aggression by raising one event per report. Each turn,
 * process gathers the undelivered reports of all native players, works out the turn on which each
 * falls due, sorts them and raises those due by now. What was raised goes into the delivered set,
 * which keeps it from being raised again and is saved and restored in the values pass.
 */
#include "game/World/ReportScheduler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <list>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

bool ReportScheduler::AggressionReport::operator<(const AggressionReport& other) const {
    if (turn != other.turn) {
        return turn < other.turn;
    }
    // Both reports must be non-null. Candidates equal in turn and caption keep the order of the
    // player list, as the list's sort is stable.
    return report->getCaption() < other.report->getCaption();
}

ReportScheduler::ReportScheduler(Player& player) : player(player) {}

ReportScheduler::~ReportScheduler() = default;

void ReportScheduler::process() {
    if (player.isAIControlled()) {
        return;
    }
    processAggressionReports();
}

void ReportScheduler::processAggressionReports() {
    World& world = player.getWorld();
    const unsigned int turn = world.getParameters().getTurn();
    std::list<AggressionReport> candidates;
    for (const Player* native : world.getPlayerManager().getItems()) {
        if (native == nullptr || native == &player || !native->isNative() || native->getFaction() == nullptr) {
            continue;
        }
        // A rest counts down by the aggression modifier each turn, which the
        // pace scales: the report's offset counts in turns of the rest left,
        // so that it warns as many turns ahead at every pace. Truncated
        // toward zero: -0.9 counts as 0.
        const Diplomacy& diplomacy = native->getDiplomacy();
        double counter = diplomacy.getAggression(player);
        const double modifier = diplomacy.getAggressionModifier(player);
        // Dividing turns the counter into turns left: 7.5 with a modifier of 2 gives 3.75,
        // truncated to 3 below. A counter or modifier that is zero or negative leaves the counter
        // undivided.
        if (counter > 0.0 && modifier > 0.0) {
            counter /= modifier;
        }
        const double aggression = std::trunc(counter);
        // A NaN would pass through the clamping below and has no defined conversion to an unsigned
        // turn.
        if (std::isnan(aggression)) {
            continue;
        }
        for (const Faction::Report& report : native->getFaction()->getReports()) {
            if (delivered.count({native->getID(), report.getCaption()}) != 0) {
                continue;
            }
            // Reckoned in doubles, so that no counter wraps the turn.
            double due = static_cast<double>(turn) + aggression + report.getInitialRestOffset();
            // On turn 10, with 3 turns left and an offset of 0, the report is due on turn 13. A
            // turn already past is raised to the current one, so the report goes out now; a huge
            // or infinite one stops at UINT_MAX, which keeps the cast defined.
            due = std::min(std::max(due, static_cast<double>(turn)), static_cast<double>(UINT_MAX));
            candidates.push_back({native->getID(), static_cast<unsigned int>(due), &report});
        }
    }
    candidates.sort();
    for (const AggressionReport& candidate : candidates) {
        // The list is sorted by turn, so nothing after the first future report can be due.
        if (candidate.turn > turn) {
            break;
        }
        world.getEventManager().raise(Event::FlavorAlienAggressionImminent, static_cast<int>(player.getID()),
                                      {candidate.report->getTexture(), candidate.report->getCaption()});
        delivered.emplace(candidate.player, candidate.report->getCaption());
    }
}

void ReportScheduler::serialize(orvek::core::Packet& packet, unsigned int pass) {
    if (pass != Serializer::Pass::VALUES) {
        return;
    }
    if (delivered.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Player " + orvek::core::toString(player.getID()) + " has " +
                    orvek::core::toString(static_cast<unsigned int>(delivered.size())) +
                    " delivered reports; a record holds at most " +
                    orvek::core::toString(static_cast<unsigned int>(orvek::core::Packet::CONTAINER_ELEMENTS_MAX)) + ".");
    }
    packet << static_cast<unsigned short>(delivered.size());
    // The set iterates by player ID, then caption, so equal sets are written alike.
    for (const auto& [id, caption] : delivered) {
        packet << id << caption;
    }
}

bool ReportScheduler::read(orvek::core::Packet& packet, unsigned int pass, Delivered& result) {
    result.clear();
    if (pass != Serializer::Pass::VALUES) {
        return true;
    }
    unsigned short count = 0;
    packet >> count;
    // Stops at the first failed read instead of running through the rest of the count. The result
    // may then hold a half-read entry, so it is to be used only when the method returns true.
    for (unsigned int i = 0; i < count && packet.isGood(); ++i) {
        unsigned int id = 0;
        std::string caption;
        packet >> id >> caption;
        result.emplace(id, std::move(caption));
    }
    return packet.isGood();
}

void ReportScheduler::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    Delivered result;
    // Outside the values pass read succeeds with an empty result; without the second test that
    // would wipe the delivered reports.
    if (read(packet, pass, result) && pass == Serializer::Pass::VALUES) {
        delivered = std::move(result);
    }
}

} // namespace tarsune::world
