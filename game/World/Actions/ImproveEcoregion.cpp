#include "game/World/Actions/ImproveEcoregion.h"

#include <string>
#include <utility>

#include <boost/property_tree/ptree.hpp>

#include "game/World/Feature.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"

namespace tarsune::world {

namespace {

const std::string FOREST = "Forest";

// Each ecoregion and the next better one of its chain.
const std::pair<const char*, const char*> NEXT[] = {
    {"Desert", "Savanna"},
    {"Savanna", "Tropical"},
    {"Arctic", "Tundra"},
    {"Tundra", "Grassland"},
};

} // namespace

Actions::ImproveEcoregion::ImproveEcoregion(const boost::property_tree::ptree& /*element*/) {}

bool Actions::ImproveEcoregion::isValid(Unit& unit) const {
    const Territory* target = unit.getTarget();
    if (target == nullptr || !target->isLand()) {
        return false;
    }
    // A land tile without an ecoregion has nothing to change.
    const Feature* ecoregion = target->getFeatureWithType(Feature::ECOREGION);
    return ecoregion != nullptr && ecoregion->getName() != "Grassland" && ecoregion->getName() != "Tropical";
}

bool Actions::ImproveEcoregion::execute(Unit& unit) const {
    Territory* target = unit.getTarget();
    if (target == nullptr) {
        return true;
    }
    const Feature* ecoregion = target->getFeatureWithType(Feature::ECOREGION);
    if (ecoregion == nullptr) {
        return true;
    }
    const std::string current = ecoregion->getName();
    for (const auto& [from, to] : NEXT) {
        if (current == from) {
            target->removeFeature(current);
            target->addFeature(to, 0);
            // The forest grows again on the new ecoregion where it may.
            if (target->hasFeature(FOREST)) {
                target->removeFeature(FOREST);
                target->addFeature(FOREST, 0);
            }
            return true;
        }
    }
    return true;
}

} // namespace tarsune::world
