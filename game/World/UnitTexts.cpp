/*
 * Turns a unit's state into marked-up display strings: single values with icon and hint, its order
 * and status, and the list of what changes its power. The value texts read the unit's getters and
 * pass through shared helpers that build the markup. The power list is put together in
 * getProperties, which asks getModifierString for one line per source and leaves out sources
 * without effect. The texts are built anew on a call and nothing here changes the unit.
 */
#include "game/World/Unit.h"

#include <cmath>

#include "engine/Core/LexicalCast.h"
#include "game/World/Attribute.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Feature.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "game/World/Advancement.h"
#include "game/World/BuildingType.h"
#include "game/World/Formatter.h"
#include "game/World/Order.h"
#include "game/World/CityManager.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"

namespace tarsune::world {

// Display texts.

namespace {

// The icon is named without its folder, which is added here. The empty hint tag at the end closes
// the stretch of text that the hint belongs to.
std::string hinted(const std::string& hint, const std::string& icon, const std::string& value) {
    return "<hint>" + hint + "</hint><icon texture='Attributes/" + icon + "'/> " + value + "<hint/>";
}

// Joins the non-empty parts with line breaks.
void appendLine(std::string& text, const std::string& line) {
    // Skipping empty lines lets callers pass on the result of getModifierString unchecked, and a
    // source without effect leaves no blank line behind.
    if (line.empty()) {
        return;
    }
    if (!text.empty()) {
        text += "<br/>";
    }
    text += line;
}

// The rank icon, yellow for the highest rank, with the hint on ranks.
std::string rankText(const orvek::core::LanguageManager& language, unsigned int rank, const std::string& shown) {
    orvek::core::Formatter hint(language.get("GUI/RankHint"));
    // Ranks count from 0 inside the code and from 1 on screen, so both the rank and the highest
    // rank are raised by one. POWER_PER_RANK is a fraction and is shown as a percentage.
    hint % (rank + 1) % (Unit::RANK_MAX + 1) % (Unit::POWER_PER_RANK * 100.0);
    return "<hint>" + hint.str() + "</hint><icon texture='Attributes/Rank'" +
           (rank == Unit::RANK_MAX ? " color='Yellow'" : "") + "/>  " + shown + "<hint/>";
}

// Takes a percentage, not a fraction, and rounds it to a whole number with halves away from zero:
// 12.5 becomes 13 and -12.5 becomes -13.
std::string modifierLine(const orvek::core::LanguageManager& language, const std::string& name, double percent) {
    orvek::core::Formatter text(language.get("GUI/EntityPowerModifier"));
    text % name % Formatter::formatResource(static_cast<int>(std::lround(percent)), true, true, false);
    return text.str();
}

} // namespace

std::string Unit::getUpkeepString() const {
    return hinted(world.getLanguageManager().get("GUI/UpkeepHint"), "Upkeep",
                  orvek::core::Formatter::formatDecimal(getUpkeep(), 1, false));
}

std::string Unit::getSightString() const {
    return hinted(world.getLanguageManager().get("GUI/SightHint"), "Sight", orvek::core::toString(getSight()));
}

std::string Unit::getMovementString() const {
    return hinted(world.getLanguageManager().get("GUI/MovementHint"), "Movement",
                  orvek::core::toString(movement) + " / " + orvek::core::toString(getMovementMax()));
}

std::string Unit::getHealthString() const {
    // Health is a fraction of 1 and the cast cuts off the decimals: 0.999 is shown as 99%, so 100%
    // appears only at full health, and anything below 0.01 reads 0%.
    return hinted(world.getLanguageManager().get("GUI/HealthHint"), "Health",
                  orvek::core::toString(static_cast<int>(health * 100.0)) + "%");
}

std::string Unit::getPowerString() const {
    return hinted(world.getLanguageManager().get("GUI/PowerHint"), "Power",
                  orvek::core::Formatter::formatDecimal(getPower(), 1, false));
}

std::string Unit::getRankString() const {
    return rankText(world.getLanguageManager(), getRank(), orvek::core::toString(getRank() + 1));
}

std::string Unit::getRankStringLong() const {
    // The language key uses the rank as stored, counted from 0, so the lowest rank reads
    // "Ranks/Rank0" although getRankString shows it as 1.
    return rankText(world.getLanguageManager(), getRank(),
                    world.getLanguageManager().get("Ranks/Rank" + orvek::core::toString(getRank())));
}

std::string Unit::getStatusString() const {
    const orvek::core::LanguageManager& language = spec.getUnitType()->getLanguageManager();
    // A unit that cannot move gets a grey style in front, which colours the order name and the
    // coordinates that follow.
    std::string text = canMove() ? std::string() : std::string("<style color='Gray'/>");
    if (order != nullptr) {
        text += language.get(Order::DIRECTORY + order->getName());
        // Coordinates are added only when the order leads away from the unit's own territory.
        if (target != nullptr && target != territory) {
            text += " " + target->getCoordinatesString();
        }
    } else if (!automatized) {
        text += language.get("Orders/Idle");
    } else {
        text += language.get(home != nullptr ? "Orders/ImproveClosestCity" : "Orders/Automatize");
    }
    return text;
}

// Decides in the same sequence as getStatusString: a current order first, then automation with or
// without a home, then idle. A new state has to be added to both, or icon and text will disagree.
std::string Unit::getStatusTexture() const {
    if (order != nullptr) {
        return order->getIcon();
    }
    if (automatized) {
        return home != nullptr ? "Orders/ImproveClosestCity" : "Orders/Automatize";
    }
    return "Orders/Idle";
}

std::string Unit::getStatusIcon(const std::string& afterTarget) const {
    const bool own = player != nullptr && player->isController();
    const Player* controller = world.hasController() ? &world.getController() : nullptr;
    // The status is shown for the controller's own units, for units allied with the controller and
    // to a spectating controller; otherwise the text is empty. In a world without a controller the
    // pointer stays null and is tested before it is used.
    if (!own && (controller == nullptr || (!isAlly(*controller) && !controller->isSpectator()))) {
        return std::string();
    }
    const std::string color = canMove() ? "Default" : "Gray";
    std::string text = "<style color='" + color + "'/>";
    if (order != nullptr && target != nullptr && target != territory) {
        text += target->getCoordinatesString() + afterTarget;
    }
    return text + "<icon texture='" + getStatusTexture() + "' color='" + color + "'/>";
}

// The value is a fraction, so 0.25 gives a line with 25 percent. Exactly 0 means no effect and
// gives an empty text, which appendLine then skips.
std::string Unit::getModifierString(double value, const std::string& key) const {
    if (value == 0.0) {
        return std::string();
    }
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    return modifierLine(language, language.get(key), value * 100.0);
}

// Measures an entity's share by applying its modifiers once more to the unit's present power and
// comparing the result with that power. The multiplier is applied before modifyPower, which
// therefore works on the already scaled value.
std::string Unit::getModifierString(const TieredEntity& entity, const Unit* opponent) const {
    if (entity.getProperties().empty()) {
        return std::string();
    }
    const double power = getPower();
    // Without power of its own no share of it can be shown.
    if (!(power > 0.0)) {
        return std::string();
    }
    const Modifiers& modifiers = entity.getModifiers();
    double factor = 1.0;
    modifiers.modifyPowerMultiplier(factor, *this, opponent);
    double modified = power * factor;
    modifiers.modifyPower(modified, *this, opponent);
    // Against an opponent, the part of the modifier that holds without one is taken out again, so
    // only the effect of this fight remains. With power 10, a result of 15 and an unconditional
    // factor of 1.2, 2 is subtracted and 13 is left, shown as 30 percent. An entity with nothing
    // but the unconditional 1.2 comes back to 10 and gets no line.
    if (opponent != nullptr) {
        double unconditional = 1.0;
        modifiers.modifyPower(unconditional);
        modified += (1.0 - unconditional) * power;
    }
    // The limit is in points of power, not in percent, and also absorbs rounding errors of the
    // steps above.
    if (std::fabs(modified - power) < 0.01) {
        return std::string();
    }
    return modifierLine(world.getLanguageManager(), entity.getDisplayName(), (modified / power - 1.0) * 100.0);
}

std::string Unit::getProperties(const Unit* opponent) const {
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    const bool noRetaliation = hasAttribute(Attribute::NO_ENEMY_RETALIATION);
    // An attacker that suffers no retaliation gains nothing from its armour, and a defender that
    // cannot strike back gains nothing from its weapon. The first depends on this unit alone and
    // holds without an opponent; the second needs one. In both cases a fixed notice replaces the
    // item's modifier line.
    const bool armorCounts = !(getBattleState() == ATTACKING && noRetaliation);
    const bool weaponCounts = !(opponent != nullptr && getBattleState() == DEFENDING &&
                                opponent->hasAttribute(Attribute::NO_ENEMY_RETALIATION));
    std::string text;
    if (noRetaliation) {
        appendLine(text, language.get("GUI/NoEnemyRetaliation"));
    }
    if (!armorCounts) {
        appendLine(text, language.get("GUI/NoGainFromArmor"));
    } else if (getArmorType() != nullptr) {
        appendLine(text, getModifierString(*getArmorType(), opponent));
    }
    if (!weaponCounts) {
        appendLine(text, language.get("GUI/NoGainFromWeapon"));
    } else if (getWeaponType() != nullptr) {
        appendLine(text, getModifierString(*getWeaponType(), opponent));
    }
    if (getType() != nullptr) {
        appendLine(text, getModifierString(*getType(), opponent));
    }
    if (spec.getDeviceType() != nullptr) {
        appendLine(text, getModifierString(*spec.getDeviceType(), opponent));
    }
    // Features and buildings come from the territory the unit stands on, whoever owns its city; a
    // unit without a territory gets neither.
    if (territory != nullptr) {
        for (const Feature* feature : territory->getFeatures()) {
            appendLine(text, getModifierString(*feature, opponent));
        }
        if (territory->getCity() != nullptr) {
            for (const BuildingType* building : territory->getCity()->getBuildings()) {
                appendLine(text, getModifierString(*building, opponent));
            }
        }
    }
    appendLine(text, getModifierString(getFlankingPowerModifier(opponent), "GUI/Flanking"));
    appendLine(text, getModifierString(getRankPowerModifier(), "GUI/Rank"));
    if (player != nullptr) {
        for (const Advancement* advancement : player->getAdvancements()) {
            appendLine(text, getModifierString(*advancement, opponent));
        }
        if (player->getFaction() != nullptr) {
            appendLine(text, getModifierString(*player->getFaction(), opponent));
        }
    }
    return text;
}

std::string Unit::getAttackingProperties(const Territory& territory) const {
    // The cast gives the null a type, so that the overload taking a unit is chosen; the properties
    // are then those without a particular opponent.
    std::string text = getAttackingProperties(static_cast<const Unit*>(nullptr));
    const std::size_t targets = territory.getNonMovingUnits().size();
    // Each target beyond the first adds 100 percent, so 3 targets are shown with 200 percent. One
    // target or none adds no line.
    if (targets > 1) {
        const orvek::core::LanguageManager& language = world.getLanguageManager();
        orvek::core::Formatter line(language.get("GUI/EntityBaseDamageModifier"));
        line % (orvek::core::toString(static_cast<unsigned int>(targets)) + " " + language.get("GUI/Targets")) %
            Formatter::formatResource(static_cast<int>((targets - 1) * 100), true, true, false);
        appendLine(text, line.str());
    }
    return text;
}

// The order name is followed by a space even when there is no target to name.
std::string Unit::getTaskString() const {
    return getLocationString() + ": " + getOrderName() + " " +
           (target != nullptr ? target->getCoordinatesString() : std::string());
}

std::string Unit::getLocationString() const {
    return getName() + " " + (territory != nullptr ? territory->getCoordinatesString() : std::string());
}

} // namespace tarsune::world
