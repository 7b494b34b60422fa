#include "game/World/DeviceType.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/Formatter.h"
#include "game/World/UnitSpec.h"
#include "game/World/World.h"

namespace tarsune::world {

const std::string DeviceType::DIRECTORY = "Devices/";
const std::string DeviceType::DEFAULT_IMAGE = "Reports/ResearchComplete/Device";

DeviceType::DeviceType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    load();
}

DeviceType::~DeviceType() = default;

void DeviceType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("device");
        setImage(root.get<std::string>("<xmlattr>.image", DEFAULT_IMAGE));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& DeviceType::getDirectory() const {
    return DIRECTORY;
}

std::string DeviceType::getStats(const WorldParameters* /*parameters*/, const Player* player) const {
    return "<icon texture='Attributes/Production'/> " + Formatter::formatAttribute(getCostPercent(player)) +
           "%<style name='Default'/>";
}

double DeviceType::getCostPercent(const Player* /*player*/) const {
    double value = 1.0;
    getModifiers().modifyUnitCostMultiplier(value);
    getModifiers().modifyUnitCost(value);
    return (value - 1.0) * 100.0;
}

double DeviceType::getCost(const UnitSpec& spec, const Player* player) const {
    UnitSpec with(spec);
    UnitSpec without(spec);
    with.setDeviceType(*this);
    without.resetDeviceType();
    const WorldParameters* parameters = &spec.getWorld()->getParameters();
    return with.getCost(parameters, player) - without.getCost(parameters, player);
}

bool DeviceType::operator<(const DeviceType& other) const {
    const std::string name = getName();
    const std::string otherName = other.getName();
    // "None" is not before itself: the order stays a strict weak order.
    if (name == otherName) {
        return false;
    }
    if (name == "None") {
        return true;
    }
    if (otherName == "None") {
        return false;
    }
    return name < otherName;
}

} // namespace tarsune::world
