#include "game/World/ReportScheduler.h"

#include "engine/Core/Packet.h"
#include "game/World/Serializer.h"

namespace tarsune::world {

ReportScheduler::ReportScheduler(Player& player) : player(player) {}

ReportScheduler::~ReportScheduler() = default;

void ReportScheduler::serialize(orvek::core::Packet& packet, unsigned int pass) {
    if (pass != Serializer::Pass::VALUES) {
        return;
    }
    packet << static_cast<unsigned short>(delivered.size());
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
    if (read(packet, pass, result) && pass == Serializer::Pass::VALUES) {
        delivered = std::move(result);
    }
}

} // namespace tarsune::world
