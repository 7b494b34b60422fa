/*
 * Loads a building type from its file and ties it to the operations it grants. When a cooldown
 * completes, the cooldown modifiers grant operations marked with the city and this building. The
 * charge test later looks for that same pair among the owner's operations. Upkeep and cost also
 * feed the stats text.
 */
#include "game/World/BuildingType.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/DataReader.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/Rounding.h"

namespace tarsune::world {

const std::string BuildingType::DIRECTORY = "Buildings/";
const std::string BuildingType::DEFAULT_IMAGE = "Reports/ResearchComplete/Building";
const std::string BuildingType::HEADQUARTERS = "Headquarters";
// This text and the next differ from their constants' names; the text is what has to match a
// building's name.
const std::string BuildingType::BLACK_HOLE_GENERATOR = "BlackHoleBuilding";
const std::string BuildingType::NUCLEAR_LAUNCH_CENTER = "NukeBuilding";

BuildingType::BuildingType(orvek::core::LanguageManager& languageManager, const std::string& name,
                           const std::string& path)
    : Producable(languageManager, name, path), cooldown(0), sellable(true), upkeep(0) {
    load();
}

BuildingType::~BuildingType() = default;

void BuildingType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("building");
        cooldown = DataReader::getUnsignedInt(root, "<xmlattr>.cooldown", 0);
        setImage(root.get<std::string>("<xmlattr>.image", DEFAULT_IMAGE));
        sellable = DataReader::getBool(root, "<xmlattr>.sellable", true);
        // Upkeep is the one attribute read here without a default, so a file lacking it fails to
        // load. The raw text is kept so that the error can quote it when it is not an unsigned
        // number.
        const std::string upkeepText = root.get<std::string>("<xmlattr>.upkeep");
        const std::optional<unsigned int> upkeepValue = DataReader::toUnsignedInt(upkeepText);
        if (!upkeepValue) {
            ORVEK_THROW(getName() + ": Invalid upkeep: \"" + upkeepText + "\".");
        }
        upkeep = *upkeepValue;
        for (const auto& child : root) {
            if (child.first == "cooldownModifiers") {
                cooldownModifiers.load(child.second);
            } else {
                // Children other than the cooldown modifiers go to the base class.
                TieredEntity::load(child);
            }
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& BuildingType::getDirectory() const {
    return DIRECTORY;
}

std::string BuildingType::getStats(const WorldParameters* parameters, const Player* player) const {
    // Upkeep is printed as it is, while the cost is rounded first.
    return "<icon texture='Attributes/Upkeep'/> " + orvek::core::toString(getUpkeep(player)) +
           "  <icon texture='Attributes/Production'/> " +
               orvek::core::toString(Rounding::halfAwayFromZero(getCost(parameters, player)));
}

double BuildingType::getUpkeep(const Player* /*player*/) const {
    return static_cast<double>(upkeep);
}

// The city must have an owner, because its player is dereferenced without a test.
void BuildingType::cooldownComplete(City& city) {
    cooldownModifiers.modifyOperations(*city.getPlayer(), &city, this);
}

// An unowned city is never charged. Both the building and the city must match by address: an
// operation this building granted in one city does not charge the same building in another city of
// that owner.
bool BuildingType::isCharged(const City& city) const {
    if (city.getPlayer() == nullptr) {
        return false;
    }
    for (const Operation* operation : city.getPlayer()->getOperations()) {
        if (operation->getBuildingType() == this && operation->getCity() == &city) {
            return true;
        }
    }
    return false;
}

} // namespace tarsune::world
