#pragma once

#include <set>
#include <string>
#include <utility>

#include "engine/Core/Serializable.h"

namespace tarsune::world {

class Player;

// A player's scheduled reports: the native factions' aggression reports
// already delivered to the player, by native player ID and caption. They
// travel inside the player's record, in the values pass only.
class ReportScheduler : public orvek::core::Serializable {
public:
    using Delivered = std::set<std::pair<unsigned int, std::string>>;

    explicit ReportScheduler(Player& player);
    ~ReportScheduler() override;
    ReportScheduler(const ReportScheduler&) = delete;
    ReportScheduler& operator=(const ReportScheduler&) = delete;

    Player& getPlayer() const { return player; }
    const Delivered& getDelivered() const { return delivered; }
    void setDelivered(const Delivered& value) { delivered = value; }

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
