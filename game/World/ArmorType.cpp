#include "game/World/ArmorType.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/Formatter.h"
#include "game/World/UnitSpec.h"
#include "game/World/World.h"

namespace tarsune::world {

const std::string ArmorType::DIRECTORY = "Armors/";
const std::string ArmorType::DEFAULT_IMAGE = "Reports/ResearchComplete/Armor";
const std::string ArmorType::BEST = "Best";

ArmorType::ArmorType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    load();
}

ArmorType::~ArmorType() = default;

void ArmorType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("armor");
        setImage(root.get<std::string>("<xmlattr>.image", DEFAULT_IMAGE));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& ArmorType::getDirectory() const {
    return DIRECTORY;
}

std::string ArmorType::getStats(const WorldParameters* /*parameters*/, const Player* player) const {
    return "<icon texture='Attributes/Power'/> " + Formatter::formatAttribute(getPowerPercent(player)) +
           "%  <icon texture='Attributes/Production'/> " + Formatter::formatAttribute(getCostPercent(player)) +
           "%<style name='Default'/>";
}

double ArmorType::getPowerPercent(const Player* /*player*/) const {
    double value = 1.0;
    getModifiers().modifyBasePowerMultiplier(value);
    getModifiers().modifyBasePower(value);
    return (value - 1.0) * 100.0;
}

double ArmorType::getCostPercent(const Player* /*player*/) const {
    double value = 1.0;
    getModifiers().modifyUnitCostMultiplier(value);
    getModifiers().modifyUnitCost(value);
    return (value - 1.0) * 100.0;
}

double ArmorType::getPower(const UnitSpec& spec, const Player* player) const {
    UnitSpec with(spec);
    UnitSpec without(spec);
    with.setArmorType(*this);
    without.resetArmorType();
    return with.getPower(player) - without.getPower(player);
}

double ArmorType::getCost(const UnitSpec& spec, const Player* player) const {
    UnitSpec with(spec);
    UnitSpec without(spec);
    with.setArmorType(*this);
    without.resetArmorType();
    const WorldParameters* parameters = &spec.getWorld()->getParameters();
    return with.getCost(parameters, player) - without.getCost(parameters, player);
}

bool ArmorType::operator<(const ArmorType& other) const {
    const std::string name = getName();
    const std::string otherName = other.getName();
    if (name == otherName) {
        return false;
    }
    if (name == "None") {
        return true;
    }
    if (otherName == "None") {
        return false;
    }
    if (otherName == BEST) {
        return true;
    }
    if (name == BEST) {
        return false;
    }
    return name < otherName;
}

} // namespace tarsune::world
