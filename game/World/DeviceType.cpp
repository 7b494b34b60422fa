/*
 * Loads a device type as it is constructed and answers for its cost, its stats line and its sort
 * order. The cost percentage comes from getUnitCostPercent, while the cost within a unit design is
 * worked out by UnitSpecPart.
 */
#include "game/World/DeviceType.h"

#include "engine/Core/Exception.h"
#include "game/World/Formatter.h"
#include "game/World/UnitSpec.h"
#include "game/World/World.h"
#include "game/World/UnitSpecPart.h"

namespace tarsune::world {

const std::string DeviceType::DIRECTORY = "Devices/";
const std::string DeviceType::DEFAULT_IMAGE = "Reports/ResearchComplete/Device";

DeviceType::DeviceType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    // Loading here means a device type exists only if its file was read; a failure leaves the
    // constructor as an exception.
    load();
}

DeviceType::~DeviceType() = default;

void DeviceType::load() {
    try {
        readPlainFile("device", &DEFAULT_IMAGE);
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
    return getUnitCostPercent();
}

double DeviceType::getCost(const UnitSpec& spec, const Player* player) const {
    // The callbacks tell the shared costing how to put this device on a design and how to take it
    // off.
    return UnitSpecPart::getCost(
        spec, player, [this](UnitSpec& with) { with.setDeviceType(*this); },
        [](UnitSpec& without) { without.resetDeviceType(); }, 1.0);
}

bool DeviceType::operator<(const DeviceType& other) const {
    return isPartBefore(getName(), other.getName(), nullptr);
}

} // namespace tarsune::world
