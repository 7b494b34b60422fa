#include "game/World/Actions/Automatize.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/LandscapeAgent.h"
#include "game/World/AI/RetreatAgent.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/City.h"
#include "game/World/DataReader.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

namespace {

// Keeps the landscape agent announcing its orders for one run, and switches
// that off again however the run ends.
class AnnouncedRun {
public:
    explicit AnnouncedRun(ai::LandscapeAgent& agent) : agent(agent) { agent.setSendUpdatesOnReorder(true); }
    ~AnnouncedRun() { agent.setSendUpdatesOnReorder(false); }
    AnnouncedRun(const AnnouncedRun&) = delete;
    AnnouncedRun& operator=(const AnnouncedRun&) = delete;

private:
    ai::LandscapeAgent& agent;
};

} // namespace

Actions::Automatize::Automatize(const boost::property_tree::ptree& element)
    : restrictToClosestCity(DataReader::getBool(element, "<xmlattr>.restrictToClosestCity", false)) {}

bool Actions::Automatize::execute(Unit& unit) const {
    unit.setAutomatized(true);
    if (restrictToClosestCity) {
        if (const City* city = unit.getClosestAlliedCityByTileDistance()) {
            unit.setHome(city->getTerritory());
        }
    } else {
        unit.setHome(nullptr);
    }
    const UnitType* type = unit.getType();
    Player* player = unit.getPlayer();
    if (type == nullptr || type->getCategory() != UnitType::FORMER || player == nullptr) {
        return false;
    }
    ai::AI& ai = player->getAI();
    const Order* order = unit.getOrder();
    const Territory* target = unit.getTarget();
    try {
        ai.getThreatAgent().process();
        ai.getRetreatAgent().processUnit(unit);
        if (unit.getOrder() == order && unit.getTarget() == target) {
            const AnnouncedRun announced(ai.getLandscapeAgent());
            ai.getLandscapeAgent().process();
        } else {
            unit.getWorld().sendMessage(WorldMessage::UNIT_CHANGED, &unit);
        }
    } catch (const orvek::core::Exception& exception) {
        // A data set without the unit type of the landscaping orders: the
        // unit stays automated with the order it has, and the turn goes on.
        ORVEK_WARNING(std::string("Automated former not planned: ") + exception.what());
    }
    return false;
}

} // namespace tarsune::world
