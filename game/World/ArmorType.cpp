/*
 * Loads an armor part and works out what it changes, either by itself or within a unit spec. The
 * percentages come from the part's own modifiers and feed the stats text. The spec-based power and
 * cost instead hand two callbacks to the shared part code, one fitting this armor and one
 * resetting it.
 */
#include "game/World/ArmorType.h"

#include "engine/Core/Exception.h"
#include "game/World/Formatter.h"
#include "game/World/UnitSpec.h"
#include "game/World/World.h"
#include "game/World/UnitSpecPart.h"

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
        readPlainFile("armor", &DEFAULT_IMAGE);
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

// Sends a neutral 1.0 through the multiplier and then the base power modifiers, and returns the
// distance from 1.0. A result of 1.25 gives 25, and an armor that changes nothing gives 0. The
// player has no influence.
double ArmorType::getPowerPercent(const Player* /*player*/) const {
    double value = 1.0;
    getModifiers().modifyBasePowerMultiplier(value);
    getModifiers().modifyBasePower(value);
    return (value - 1.0) * 100.0;
}

double ArmorType::getCostPercent(const Player* /*player*/) const {
    return getUnitCostPercent();
}

double ArmorType::getPower(const UnitSpec& spec, const Player* player) const {
    return UnitSpecPart::getPower(
        spec, player, [this](UnitSpec& with) { with.setArmorType(*this); },
        [](UnitSpec& without) { without.resetArmorType(); });
}

// Uses the same pair of callbacks as getPower, so both compare the same two variants.
double ArmorType::getCost(const UnitSpec& spec, const Player* player) const {
    return UnitSpecPart::getCost(
        spec, player, [this](UnitSpec& with) { with.setArmorType(*this); },
        [](UnitSpec& without) { without.resetArmorType(); }, 1.0);
}

// Orders by name, whereas equality goes by object identity.
bool ArmorType::operator<(const ArmorType& other) const {
    return isPartBefore(getName(), other.getName(), &BEST);
}

} // namespace tarsune::world
