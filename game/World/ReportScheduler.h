#pragma once

#include <set>
#include <string>
#include <utility>

#include "engine/Core/Serializable.h"
#include "game/World/Faction.h"

namespace tarsune::world {

class Player;

// A player's scheduled reports. For a human player it delivers the native
// factions' aggression reports: a report falls due once the native player's
// aggression counter toward the player has run down past the report's
// offset, and is delivered once, as FlavorAlienAggressionImminent. The
// reports already delivered, by native player ID and caption, travel inside
// the player's record, in the values pass only.
class ReportScheduler : public orvek::core::Serializable {
public:
    using Delivered = std::set<std::pair<unsigned int, std::string>>;

    // One candidate of a turn: the native player, the turn on which its
    // report falls due and the report's definition.
    struct AggressionReport {
        unsigned int player;
        unsigned int turn;
        const Faction::Report* report;
        // By turn, then by caption.
        bool operator<(const AggressionReport& other) const;
    };

    explicit ReportScheduler(Player& player);
    ~ReportScheduler() override;
    ReportScheduler(const ReportScheduler&) = delete;
    ReportScheduler& operator=(const ReportScheduler&) = delete;

    Player& getPlayer() const { return player; }
    const Delivered& getDelivered() const { return delivered; }
    void setDelivered(const Delivered& value) { delivered = value; }

    // The owner's turn: the aggression reports, unless a computer player
    // controls the owner.
    void process();
    // Delivers every report that is due this turn and not delivered before,
    // by turn and caption.
    void processAggressionReports();

    // Throws, writing nothing, when more reports were delivered than a record
    // can count.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Replaces the delivered reports in the values pass; a short body leaves
    // them as they were.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads a body without changing anything; false when it is short.
    static bool read(orvek::core::Packet& packet, unsigned int pass, Delivered& result);

private:
    Delivered delivered;
    Player& player;
};

} // namespace tarsune::world
