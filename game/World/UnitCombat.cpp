/*
 * Works out a unit's fighting power and applies what follows from it: damage, healing, rewards and
 * attacks. Power queries put the battle states they assume on a per-thread stack, which
 * getBattleState reads before the stored field, and then run through getFullPower, whose result is
 * scaled by health. An attack takes effect in two steps: attack() stores roles, pending damage and
 * experience gains in the participants and enters their fight states, and sufferDamageTaken later
 * takes the pending damage off their health. Damage from operations and traps skips that delay and
 * goes through sufferHealthDamage at once.
 */
#include "game/World/Unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/ArmorType.h"
#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Combat.h"
#include "game/World/DeviceType.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/Formatter.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Reward.h"
#include "game/World/RewardType.h"
#include "game/World/Rounding.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

// A unit in battle: its power against an opponent, the damage it takes, its healing, the rewards it finds
// and the attack itself.

namespace {

// The battle states that the power queries running on this thread assume,
// innermost last. The units themselves are only read, so other threads may
// query the same units meanwhile.
struct AssumedBattleState {
    // Compared by address only and not owned; the guard that pushed the entry lives inside a call
    // on this unit.
    const Unit* unit;
    unsigned int state;
};

// Empty while no query runs on the thread. Queries nest, as when getMaxPower is called while
// another state is assumed, so it has to be a stack and not a single value.
thread_local std::vector<AssumedBattleState> assumedBattleStates;

// Scope guard for the stack above: an early return or an exception inside a query still removes
// the entries. Guards must end in the reverse order of their creation, which local variables give.
class AssumedBattleStates {
public:
    // Remembers the stack's size before pushing, so the destructor need not know whether one or
    // two entries were added. A null opponent adds none.
    AssumedBattleStates(const Unit& unit, unsigned int state, const Unit* opponent, unsigned int opponentState)
        : size(assumedBattleStates.size()) {
        assumedBattleStates.push_back({&unit, state});
        if (opponent != nullptr) {
            assumedBattleStates.push_back({opponent, opponentState});
        }
    }
    ~AssumedBattleStates() { assumedBattleStates.resize(size); }
    // A copy would cut the stack back a second time, at the end of its own life.
    AssumedBattleStates(const AssumedBattleStates&) = delete;
    AssumedBattleStates& operator=(const AssumedBattleStates&) = delete;

private:
    std::size_t size;
};

// Feature types a founded city clears, and the vegetation a pollution
// reward destroys.
constexpr unsigned int FEATURE_VEGETATION = 3;

// A unit with this attribute can change sides in sufferDamageTaken instead of dying.
const std::string UNIT_NATIVE_ATTRIBUTE = "Native";

std::string number(double value) {
    return orvek::core::Formatter::formatDecimal(value, 1, false);
}

// Event texts carry yes or no as "1" or "0".
std::string flag(bool value) {
    return orvek::core::toString(value ? 1 : 0);
}

// What springs on a unit exploring a ruin or the remains of a hive.
const std::string TRAP_SOURCE = "GUI/Trap";

} // namespace

// Power and combat.

// The property texts of a battle, written with its battle states assumed.
std::string Unit::getAttackingProperties(const Unit* defender) const {
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before getProperties runs.
    const AssumedBattleStates assumed(*this, ATTACKING, defender, DEFENDING);
    return getProperties(defender);
}

std::string Unit::getDefendingProperties(const Unit* attacker) const {
    const AssumedBattleStates assumed(*this, DEFENDING, attacker, ATTACKING);
    return getProperties(attacker);
}

// Searches from the innermost assumption outwards, so a nested query overrides the one around it.
// During getDefendingPower the unit reads DEFENDING and its attacker ATTACKING, whatever their
// fields hold; a unit without an entry falls back to its field.
unsigned int Unit::getBattleState() const {
    for (auto assumed = assumedBattleStates.rbegin(); assumed != assumedBattleStates.rend(); ++assumed) {
        if (assumed->unit == this) {
            return assumed->state;
        }
    }
    return battleState;
}

namespace {

// The modifier sources a unit's power passes through, in their order.
class ModifierSources {
public:
    // Does not check the capacity; the caller must stay within the array.
    void push_back(const Modifiers* source) { items[size++] = source; }
    const Modifiers* const* begin() const { return items.data(); }
    const Modifiers* const* end() const { return items.data() + size; }

private:
    // Unit type, armour, weapon, device, player, territory and city buildings fill all seven
    // places, so a further kind of source in getFullPower needs a larger array.
    std::array<const Modifiers*, 7> items{};
    std::size_t size = 0;
};

} // namespace

// Works in two rounds, each a common factor followed by the sources' direct changes to the power,
// so what the first round adds is scaled by the second factor. With a type power of 2, a base
// factor of 1.5, a base change of +1 and a second factor of 1.25 the result is (2 * 1.5 + 1) *
// 1.25 = 5. An operation takes precedence over an opponent in the second round.
double Unit::getFullPower(const Unit* opponent, const Operation* operation) const {
    const UnitType* unitType = getType();
    // Without a type the power is 0, which also makes the unit count as destroyed.
    if (unitType == nullptr) {
        return 0.0;
    }
    // An attacker that suffers no blow back gets nothing from its armour in that fight.
    const bool armorCounts = !(getBattleState() == ATTACKING && hasAttribute(Attribute::NO_ENEMY_RETALIATION));
    // The counterpart for the other side: a defender that cannot strike back gets nothing from its
    // weapon. Without an opponent the weapon counts unless an operation is given.
    const bool weaponCounts = opponent != nullptr ? !(getBattleState() == DEFENDING &&
                                                      opponent->hasAttribute(Attribute::NO_ENEMY_RETALIATION))
                                                  : operation == nullptr;
    const Modifiers* cityModifiers = nullptr;
    if (territory != nullptr && territory->getCity() != nullptr) {
        cityModifiers = &territory->getCity()->getBuildingModifiers();
    }

    // The sources in their order; the territory and the buildings of a city
    // on it only face an opponent unit.
    // At most seven of them: kept on the stack, as this runs for every look
    // at a unit's power.
    ModifierSources sources;
    sources.push_back(&unitType->getModifiers());
    if (armorCounts && getArmorType() != nullptr) {
        sources.push_back(&getArmorType()->getModifiers());
    }
    if (weaponCounts && getWeaponType() != nullptr) {
        sources.push_back(&getWeaponType()->getModifiers());
    }
    if (spec.getDeviceType() != nullptr) {
        sources.push_back(&spec.getDeviceType()->getModifiers());
    }
    if (player != nullptr) {
        sources.push_back(&player->getModifiers());
    }
    // Without an opponent the terrain and the city stay out, so getMaxPower does not change with
    // the tile the unit stands on.
    if (opponent != nullptr && territory != nullptr) {
        sources.push_back(&territory->getModifiers());
        if (cityModifiers != nullptr) {
            sources.push_back(cityModifiers);
        }
    }

    double power = unitType->getPower(nullptr);
    double factor = 1.0;
    // All sources work on one factor before it touches the power; applying it source by source
    // would let flat changes slip in between.
    for (const Modifiers* source : sources) {
        source->modifyBasePowerMultiplier(factor, *this, opponent);
    }
    power *= factor;
    for (const Modifiers* source : sources) {
        source->modifyBasePower(power, *this, opponent);
    }

    if (operation != nullptr) {
        // Against an operation the weapon never takes part, and the
        // territory and the buildings always do.
        ModifierSources against;
        against.push_back(&unitType->getModifiers());
        if (armorCounts && getArmorType() != nullptr) {
            against.push_back(&getArmorType()->getModifiers());
        }
        if (spec.getDeviceType() != nullptr) {
            against.push_back(&spec.getDeviceType()->getModifiers());
        }
        if (player != nullptr) {
            against.push_back(&player->getModifiers());
        }
        if (territory != nullptr) {
            against.push_back(&territory->getModifiers());
            if (cityModifiers != nullptr) {
                against.push_back(cityModifiers);
            }
        }
        // Starts again from 1, because the factor still holds the base multiplier that is already
        // in the power.
        factor = 1.0;
        for (const Modifiers* source : against) {
            source->modifyPowerMultiplier(factor, *operation);
        }
        // Flanking has no part here, as an operation stands on no side of the unit.
        factor += getRankPowerModifier();
        power *= factor;
        for (const Modifiers* source : against) {
            source->modifyPower(power, *operation);
        }
        return power;
    }

    factor = 1.0;
    for (const Modifiers* source : sources) {
        source->modifyPowerMultiplier(factor, *this, opponent);
    }
    // Rank and flanking are added to the factor and not multiplied with it: a factor of 1.5, a
    // rank share of 0.2 and one flank of 0.25 make 1.95.
    factor += getRankPowerModifier() + getFlankingPowerModifier(opponent);
    power *= factor;
    for (const Modifiers* source : sources) {
        source->modifyPower(power, *this, opponent);
    }
    return power;
}

// Power falls in proportion to health: a full power of 4 at health 0.5 gives 2.
double Unit::getPower(const Unit* opponent, const Operation* operation) const {
    return getFullPower(opponent, operation) * health;
}

double Unit::getPower(unsigned int ownState, const Unit* opponent, unsigned int opponentState,
                      const Operation* operation) const {
    const AssumedBattleStates assumed(*this, ownState, opponent, opponentState);
    return getPower(opponent, operation);
}

// With no battle on either side, neither exclusion for attacks without retaliation applies in
// getFullPower.
double Unit::getIdlePower(const Unit* opponent, const Operation* operation) const {
    return getPower(NO_BATTLE, opponent, NO_BATTLE, operation);
}

double Unit::getAttackingPower(const Unit* defender) const {
    return getPower(ATTACKING, defender, DEFENDING, nullptr);
}

// Takes an attacker, an operation or neither; the assumed ATTACKING state is dropped when the
// attacker is null.
double Unit::getDefendingPower(const Unit* attacker, const Operation* operation) const {
    return getPower(DEFENDING, attacker, ATTACKING, operation);
}

// Passes no opponent, so terrain, city buildings and flanking are not in it. Event texts and the
// fight multiply it by a share of health to turn that share into power.
double Unit::getMaxPower() const {
    // The power before the health factor, so that a unit of health 0 has
    // the power it would have at full health.
    const AssumedBattleStates assumed(*this, NO_BATTLE, nullptr, NO_BATTLE);
    return getFullPower(nullptr, nullptr);
}

// Takes the modifiers as they are now and only the health from before, so it is not a record of
// what the power once was.
double Unit::getOldPower() const {
    return getMaxPower() * oldHealth;
}

double Unit::getRankPowerModifier() const {
    // A loaded transport holds its freight's experience, so its rank must not raise the
    // transport's own power.
    if (freight != nullptr) {
        return 0.0;
    }
    return getRank() * POWER_PER_RANK;
}

// Looks at the tiles around the opponent that hold its enemies and lie exactly two tiles from this
// unit. Tiles right beside this unit do not count as flanks.
double Unit::getFlankingPowerModifier(const Unit* opponent) const {
    if (opponent == nullptr || opponent->territory == nullptr || territory == nullptr ||
        opponent->player == nullptr) {
        return 0.0;
    }
    std::vector<const Territory*> flanks;
    for (const Territory* neighbor : opponent->territory->getNeighbors()) {
        if (neighbor != territory && neighbor->hasEnemyUnits(*opponent->player) &&
            world.getTileDistance(*neighbor, *territory) == 2) {
            flanks.push_back(neighbor);
        }
    }
    for (std::size_t i = 0; i < flanks.size(); ++i) {
        for (std::size_t j = i + 1; j < flanks.size(); ++j) {
            // Two flanks count as a pincer only when they are themselves two tiles apart; two
            // adjacent ones give the same as a single flank.
            if (world.getTileDistance(*flanks[i], *flanks[j]) == 2) {
                return 2.0 * FLANKING_MODIFIER;
            }
        }
    }
    return flanks.empty() ? 0.0 : FLANKING_MODIFIER;
}

double Unit::getBasePower() const {
    return spec.getBasePower(player, true, true) * health;
}

// Leaves out the armour on the same attribute as getFullPower does, but without asking for the
// battle state: the call itself means an attack.
double Unit::getAttackingBasePower() const {
    return spec.getBasePower(player, !hasAttribute(Attribute::NO_ENEMY_RETALIATION), true) * health;
}

// Unlike getDefendingPower this assumes no state. The weapon is left out against an attacker
// without retaliation only if the unit is already DEFENDING, by its field or by an outer guard. A
// given attacker overrides the operation's rule.
double Unit::getDefendingBasePower(const Unit* attacker, const Operation* operation) const {
    bool weapon = operation == nullptr;
    if (attacker != nullptr) {
        weapon = !(getBattleState() == DEFENDING && attacker->hasAttribute(Attribute::NO_ENEMY_RETALIATION));
    }
    return spec.getBasePower(player, true, weapon) * health;
}

// An unarmed unit may still have a weapon type, the one named "None", so the pointer alone does
// not tell. A transport passes if its freight is armed.
bool Unit::canAttack() const {
    static const std::string NONE = "None";
    if (getWeaponType() != nullptr && getWeaponType()->getName() != NONE) {
        return true;
    }
    return freight != nullptr && freight->getWeaponType() != nullptr && freight->getWeaponType()->getName() != NONE;
}

// Judges the freight in place of its transport, as if it already stood on the first tile. Land
// units need land there and water units water; other fields are not restricted. Both range limits
// are included: a range of 1 to 2 accepts distances 1 and 2.
bool Unit::canAttackFromTerritoryToTarget(const Territory& from, const Territory& to) const {
    const Unit& attacker = freight != nullptr ? *freight : *this;
    if (!attacker.canAttack() || attacker.getType() == nullptr || attacker.getWeaponType() == nullptr) {
        return false;
    }
    const unsigned int field = attacker.getType()->getField();
    if ((field == UnitType::LAND && !from.isLand()) || (field == UnitType::WATER && !from.isWater())) {
        return false;
    }
    const unsigned int distance = world.getTileDistance(from, to);
    return distance >= attacker.getWeaponType()->getRangeMin() && distance <= attacker.getWeaponType()->getRangeMax();
}

// Asks for the unit's own weapon from where it stands, not for its freight's.
bool Unit::isInAttackRange(const Territory& other) const {
    return territory != nullptr && getWeaponType() != nullptr &&
           getWeaponType()->canAttackAtRange(world.getTileDistance(*territory, other));
}

// Damage, healing and rewards.

std::string Unit::getTitle() const {
    return (getType() == nullptr ? std::string() : getType()->getIconTag(16)) + " " + getEventName();
}

// Cities without an owner and those of natives are passed over. The name is empty when the unit
// has no territory or no city qualifies.
std::string Unit::getClosestCityName() const {
    if (territory == nullptr) {
        return std::string();
    }
    std::vector<City*> cities;
    for (City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
            cities.push_back(city);
        }
    }
    const City* closest = territory->getClosestCityByTileDistance(cities);
    return closest == nullptr ? std::string() : closest->getName();
}

void Unit::raiseEvent(unsigned int type, const std::vector<std::string>& texts) {
    if (player == nullptr) {
        return;
    }
    orvek::core::Packet data;
    // Readers of the event must decode in this order and with these sizes: the unit's ID, then the
    // territory's. A unit off the map sends -1 converted to unsigned, which is 0xFFFFFFFF.
    data.encode(static_cast<unsigned int>(getID()), 2);
    data.encode(static_cast<unsigned int>(territory == nullptr ? -1 : territory->getID()), 4);
    world.getEventManager().raise(type, static_cast<int>(player->getID()), texts, &data);
}

// The damage is a share of full health, not power. A carried unit takes none, and the negated
// comparison turns away NaN as well as 0 and negative values.
void Unit::sufferHealthDamage(double damage, const std::string& source, const std::string& /*second*/,
                              const Player* damager, bool suffer) {
    if (transport != nullptr || !(damage > 0.0)) {
        return;
    }
    const double maxPower = getMaxPower();
    // A unit that has no power left loses all its health, however small the damage.
    setHealth(getPower() <= 0.0 ? 0.0 : health - damage);
    canHealFlag = false;
    if (player != nullptr && player->isNative() && damager != nullptr) {
        // Harming a native provokes its side against the damager. Clearing the home also ends the
        // leash, so the unit may leave its range, unless its attribute keeps it from attacking.
        player->getDiplomacy().provokeBy(*damager, 1.0);
        if (!hasAttribute(Attribute::NO_ATTACKER)) {
            home = nullptr;
        }
    }
    const bool destroyed = isDestroyed();
    if (!source.empty()) {
        // Damage by the owner's own doing is reported apart from damage by others. A null damager,
        // as for a trap, counts as another.
        const unsigned int type = damager == player ? (destroyed ? Event::OtherKilledUnit : Event::OtherDamagedUnit)
                                                    : (destroyed ? Event::UnitKilledByOther
                                                                 : Event::UnitDamagedByOther);
        // Multiplying by the full power turns the share of health into power: 4 * 0.25 reports 1.
        // The power left is read after the health has changed.
        raiseEvent(type, {getTitle(), source, number(maxPower * damage), number(getPower()), flag(destroyed),
                          getClosestCityName()});
    }
    // Death overrides the suffer flag; without that flag a surviving unit keeps its state.
    if (destroyed) {
        setState(DIE, true, false, false);
    } else if (suffer) {
        setState(SUFFER, true, false, false);
    }
}

// Turns power into a share of health by weighing it against the unit's present power, then follows
// the common path.
void Unit::sufferBasePowerDamage(double power, const std::string& source, const std::string& second,
                                 const Player* damager, bool suffer) {
    sufferHealthDamage(Combat::getDamage(health, getPower(), power, true), source, second, damager, suffer);
}

void Unit::sufferOperationPowerDamage(double power, const Operation& operation) {
    const OperationType& type = operation.getType();
    const std::string source = OperationType::DIRECTORY + type.getName();
    const std::string second = type.getIconTag(16);
    // Uses the power against this very operation, so modifiers that concern it lower or raise the
    // damage.
    const double damage = Combat::getDamage(health, getIdlePower(nullptr, &operation), power, true);
    sufferHealthDamage(damage, source, second, operation.getPlayer(), false);
}

// Second half of a fight: strike left the damage in healthDamageTaken, and this takes it off the
// health, reports it and chooses between suffering, changing sides and dying.
void Unit::sufferDamageTaken() {
    const double damage = healthDamageTaken;
    const double maxPower = getMaxPower();
    setHealth(health - damage);
    canHealFlag = false;
    // Cleared once applied, so that the same blow cannot count again.
    healthDamageTaken = 0.0;
    if (order != nullptr && order->getName() == Order::GUARD) {
        setOrder(nullptr, true);
    }
    if (opponent != nullptr) {
        const bool destroyed = isDestroyed();
        // Judged by the figure strike stored, not by the opponent's present health, which may or
        // may not have had its own damage taken off by now.
        const bool opponentBeaten = isDestroyed(opponentPowerLeft);
        // The stored battle state chooses the point of view. An attacker that falls is still
        // reported as attacking; the destroyed flag in the texts tells its fate.
        const unsigned int type =
            getBattleState() == ATTACKING ? (opponentBeaten ? Event::UnitKilledUnit : Event::UnitAttackedUnit)
                                          : (destroyed ? Event::UnitKilledByUnit : Event::UnitAttackedByUnit);
        raiseEvent(type, {getTitle(), opponent->getEventName(), number(maxPower * damage),
                          number(opponent->getMaxPower() * damageDealt), number(getPower()),
                          number(opponentPowerLeft), flag(destroyed), flag(opponentBeaten), getClosestCityName()});
    }
    if (!isDestroyed()) {
        setState(SUFFER, true, false, false);
        return;
    }
    // Conversion needs all of it: a native unit, an opponent with the converting attribute, and an
    // owner of that opponent with a conversion left. Otherwise the unit dies.
    if (hasAttribute(UNIT_NATIVE_ATTRIBUTE) && opponent != nullptr && opponent->hasAttribute(Attribute::CONVERT_NATIVE) &&
        opponent->player != nullptr && opponent->player->getConversionsAvailable() > 0) {
        // The native joins the side that beat it.
        setHealth(0.1);
        // The owner must change before a tile is chosen: canEnterTerritory and hasEnemy below have
        // to judge for the new side.
        player = opponent->player;
        // Zero means never converted, so a later conversion keeps the turn of the first.
        if (conversionTurn == 0) {
            conversionTurn = world.getParameters().getTurn();
        }
        movement = 0.0;
        lastPath.clear();
        lastPath.push_back(territory);
        Territory* destination = territory;
        // The victor's tile comes first, then the first neighbour that is land and free of the new
        // owner's enemies. If none fits, the unit stays and its path names the same tile twice.
        if (opponent->territory != nullptr && canEnterTerritory(*opponent->territory)) {
            destination = opponent->territory;
        } else if (territory != nullptr) {
            for (Territory* neighbor : territory->getNeighbors()) {
                if (neighbor->isLand() && !neighbor->hasEnemy(*player)) {
                    destination = neighbor;
                    break;
                }
            }
        }
        lastPath.push_back(destination);
        // setTerritory forgets the opponent, so nothing after this may read it.
        setTerritory(destination);
        setOrder(nullptr, true);
        setState(MOVE, true, false, false);
        return;
    }
    setState(DIE, true, false, false);
}

// Kills outright, without an event for the owner and without provoking anyone.
bool Unit::kill() {
    setHealth(0.0);
    setState(DIE, true, false, false);
    announce();
    return true;
}

void Unit::heal(bool area) {
    if (area && hasAttribute(Attribute::HEAL_AREA) && territory != nullptr) {
        const std::vector<Unit*> stack = territory->getUnits();
        for (Unit* other : stack) {
            if (other != this) {
                // Passing false keeps two area healers on one tile from calling each other without
                // end.
                other->heal(false);
            }
        }
    }
    // Writes the field directly, so the old health is left alone. 0.9 plus a rate of 0.2 stops at
    // 1.
    health = std::clamp(health + getHealingRate(), 0.0, 1.0);
}

double Unit::getHealingRate() const {
    double rate = spec.getHealingRate(player);
    if (territory != nullptr) {
        territory->getModifiers().modifyHealingRate(rate, spec);
        if (territory->getCity() != nullptr) {
            territory->getCity()->getBuildingModifiers().modifyHealingRate(rate, spec);
        }
    }
    return rate;
}

// Fungus stops healing for everyone but natives.
bool Unit::canHealInTerritory(const Territory& place) const {
    return (player != nullptr && player->isNative()) || !place.hasFeature(Feature::FUNGUS);
}

// A unit without an owner consumes nothing and gets the reward back as given. applyReward relies
// on this check and uses the player freely.
Reward Unit::consumeReward(const Reward& reward) {
    Reward told = reward;
    if (player == nullptr) {
        return told;
    }
    applyReward(reward, told);
    return told;
}

void Unit::applyReward(const Reward& reward, Reward& told) {
    // Rounds 2.5 to 3 and -2.5 to -3. Pollution and trap damage use the unrounded value, since
    // theirs are shares or fine amounts.
    const double value = Rounding::halfAwayFromZero(reward.getValue());
    switch (reward.getType()) {
    case RewardType::CREDITS:
        player->setCredits(player->getCredits() + value);
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        return;
    case RewardType::FOOD:
        player->setFood(static_cast<int>(player->getFood() + value));
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        return;
    case RewardType::MINERALS:
        // Stock never goes below nothing.
        player->setMinerals(static_cast<unsigned int>(std::max(0.0, player->getMinerals() + value)));
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        return;
    case RewardType::POLLUTE: {
        if (territory == nullptr) {
            return;
        }
        territory->removeFeatureWithType(FEATURE_VEGETATION);
        territory->addFeature(Feature::POLLUTION, 0);
        // Each neighbour is polluted with a chance of the value (1 in
        // 1 / value); nothing spreads for a value of 0 or below, every
        // neighbour for a value of 1 or more.
        const double share = reward.getValue();
        if (!(share > 0.0)) {
            return;
        }
        // A value of 0.25 gives 1 / 0.25 - 1 = 3, so a draw from 0 to 3 hits 0 once in four.
        // Values between such steps round to the higher chance: 0.4 gives 1 and thus one in two.
        const double odds = std::floor(1.0 / share - 1.0);
        // The cap comes before the cast because converting a double beyond the range of unsigned
        // int is undefined; a tiny share would get there.
        const unsigned int range = odds > 0.0 ? static_cast<unsigned int>(std::min(odds, 4294967294.0)) : 0u;
        for (Territory* neighbor : territory->getNeighbors()) {
            if (neighbor->canBePolluted() && orvek::core::getThreadRand()._get(0u, range) == 0) {
                neighbor->pollute();
            }
        }
        return;
    }
    case RewardType::RESEARCH:
        // A whole number of points; a negative reward takes no more than
        // there is.
        player->setResearchLeftOver(
            static_cast<unsigned int>(std::min(std::max(0.0, player->getResearchLeftOver() + value), 4294967295.0)));
        player->processResearch();
        player->acquireAdvancements();
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
        return;
    case RewardType::TECHNOLOGY:
        if (Technology* technology = world.getTechnologyManager().contains(reward.getName())) {
            player->completeResearch(*technology);
        } else {
            ORVEK_WARNING("Technology reward names the unknown technology \"" + reward.getName() + "\".");
        }
        return;
    case RewardType::UNIT: {
        if (territory == nullptr) {
            return;
        }
        // A count of 0 or below creates nothing, as the loop does not start.
        const auto count = static_cast<long>(value);
        const UnitSpec* bug = nullptr;
        try {
            bug = world.getUnitSpecManager().get("Bug0", "Bug0", "None", "None");
        } catch (const orvek::core::Exception& error) {
            // The turn goes on without the creatures.
            ORVEK_WARNING(std::string("Unit reward skipped: ") + error.what());
            return;
        }
        for (long i = 0; i < count; ++i) {
            auto* unit = new Unit(world, *bug, *territory, *player);
            // The state is set before addToWorld, so the unit is already appearing when it is
            // announced.
            unit->setState(APPEAR, true, false, false);
            addToWorld(*unit);
        }
        return;
    }
    case RewardType::UNIT_DAMAGE: {
        // Kept to tell the owner what was really lost: from 1.0 down to 0.7 is told as 0.3, and a
        // carried unit, which takes no damage, as 0.
        const double before = health;
        sufferBasePowerDamage(reward.getValue(), TRAP_SOURCE, std::string(), nullptr, true);
        told.setValue(std::max(0.0, before - health));
        announce();
        return;
    }
    case RewardType::UNIT_RANK:
        // Kept so that the rank before the reward can still be told from the new one.
        oldExperience = experience;
        experience += EXPERIENCE_PER_RANK * value;
        announce();
        return;
    default:
        return;
    }
}

// The attack.

bool Unit::attack() {
    if (target == nullptr || player == nullptr || !target->hasEnemy(*player)) {
        cancelOrder();
        return false;
    }
    if (freight != nullptr) {
        // A loaded transport does not fight; it carries its freight on.
        return move();
    }
    if (!canAttack()) {
        cancelOrder();
        return false;
    }
    if (!isReadyToStrike()) {
        // The order stays in place here, unlike in the cases above, so the attack can be tried
        // again.
        return false;
    }
    Unit* defender = target->getDefender(*this);
    // Nobody on the tile stands up to the attack, so the unit moves toward it instead.
    if (defender == nullptr) {
        return move();
    }
    spendAttackMovement(*defender);
    revealBattle(*defender);
    const bool noRetaliation = hasAttribute(Attribute::NO_ENEMY_RETALIATION);
    const std::vector<Unit*> targets = meetDefenders(*defender, noRetaliation);
    strike(targets, noRetaliation);
    std::vector<Unit*> participants = targets;
    // The attacker goes last. The killed flags are matched to this list by index, so it must not
    // be reordered until the rewards are given.
    participants.push_back(this);
    const std::vector<bool> killed = markKilled(participants);
    endFight(participants, killed, noRetaliation);
    rewardKills(participants, killed);
    return true;
}

// Expects a target, which attack() has checked. It also guarantees the weapon and territory that
// the later parts of the attack use without a test.
bool Unit::isReadyToStrike() const {
    if (!canMove() || territory == nullptr || getWeaponType() == nullptr ||
        !getWeaponType()->canAttackAtRange(world.getTileDistance(*territory, *target))) {
        return false;
    }
    // A unit or operation still holding the turn on either tile puts the attack off.
    return !territory->hasUnitOrOperationWithStallingState() && !target->hasUnitOrOperationWithStallingState();
}

// Striking a vulnerable defender is free. Otherwise an agile unit with 3 points keeps 2, and any
// other unit ends with none.
void Unit::spendAttackMovement(const Unit& defender) {
    if (!defender.hasAttribute(Attribute::VULNERABLE)) {
        if (hasAttribute(Attribute::AGILE)) {
            movement -= 1.0;
        } else {
            movement = 0.0;
        }
    }
}

// Both owners get both tiles, so each can see where the blow came from and where it landed.
// Players run by the AI get the tiles but no message.
void Unit::revealBattle(const Unit& defender) {
    Territory* defenderTerritory = defender.territory;
    player->addRevealedTerritory(*territory);
    player->addRevealedTerritory(*defenderTerritory);
    if (!player->isAIControlled()) {
        world.sendMessage(WorldMessage::PLAYER_CHANGED, player);
    }
    if (Player* other = defender.player) {
        other->addRevealedTerritory(*territory);
        other->addRevealedTerritory(*defenderTerritory);
        if (!other->isAIControlled()) {
            world.sendMessage(WorldMessage::PLAYER_CHANGED, other);
        }
    }
}

std::vector<Unit*> Unit::meetDefenders(Unit& defender, bool noRetaliation) {
    Territory* defenderTerritory = defender.territory;
    // Written to the field, not assumed for a query, because sufferDamageTaken still needs the
    // role after attack() has returned.
    battleState = ATTACKING;
    opponent = &defender;
    opponentTerritory = defenderTerritory;
    // Without a blow back there is no explosion to show on the attacker.
    opponentWeaponExplosion =
        noRetaliation || defender.getWeaponType() == nullptr ? 0u : defender.getWeaponType()->getExplosion();

    std::vector<Unit*> targets;
    // A splash attack strikes the whole stack on the defender's tile; otherwise the defender alone
    // is struck.
    if (hasAttribute(Attribute::SPLASH_ATTACK)) {
        targets = defenderTerritory->getUnits();
    } else {
        targets.push_back(&defender);
    }
    return targets;
}

// Fills in each side's role and pending damage but leaves health as it is, so every blow is
// reckoned from the strength the units had before the fight.
void Unit::strike(const std::vector<Unit*>& targets, bool noRetaliation) {
    damageDealt = 0.0;
    opponentPowerLeft = 0.0;

    for (Unit* struck : targets) {
        // A human player's unit gives up its order and turns its target to the attacker's tile;
        // units of the AI keep theirs.
        if (struck->player != nullptr && !struck->player->isAIControlled()) {
            struck->setOrder(nullptr, true);
            struck->setTarget(territory, true);
        }
        struck->battleState = DEFENDING;
        struck->opponent = this;
        struck->opponentTerritory = territory;
        struck->opponentWeaponExplosion = getWeaponType()->getExplosion();

        const double attacking = getAttackingPower(struck);
        // Luck acts on the attacker's power alone; the defender's enters unchanged.
        const double roll = orvek::core::getThreadRand()._get(Combat::RANDOM_MIN, Combat::RANDOM_MAX);
        const double defending = struck->getDefendingPower(this, nullptr);
        const double strength = roll * attacking;
        double damage = 0.0;
        if (noRetaliation) {
            // Scaling by the target's health weakens the blow against a damaged unit: strength 4
            // against health 0.5 counts as 2.
            damage = Combat::getDamage(struck->health, defending, struck->health * strength, true);
        } else {
            // First strike spares the attacker the blow back when its rolled strength at least
            // equals the defence, for example 5 against 4.
            if (!(hasAttribute(Attribute::FIRST_STRIKE) && strength >= defending)) {
                healthDamageTaken = Combat::getDamage(health, strength, defending, true);
            }
            // The same fight from the target's side, stored for its report: the damage it dealt
            // and the power the attacker has left.
            struck->damageDealt = healthDamageTaken;
            struck->opponentPowerLeft = getMaxPower() * (health - healthDamageTaken);
            damage = Combat::getDamage(struck->health, defending, strength, true);
        }
        struck->healthDamageTaken = damage;
        // Summed over all targets, as the attacker reports one fight however many units it struck.
        damageDealt += damage;
        opponentPowerLeft += struck->getMaxPower() * (struck->health - struck->healthDamageTaken);
        if (struck->player != nullptr && struck->player->isNative()) {
            struck->player->getDiplomacy().provokeBy(*player, 1.0);
            if (!struck->hasAttribute(Attribute::NO_ATTACKER)) {
                struck->home = nullptr;
            }
        }
    }
}

std::vector<bool> Unit::markKilled(const std::vector<Unit*>& participants) {
    std::vector<bool> killed;
    for (Unit* participant : participants) {
        const bool dies =
            isDestroyed(participant->getPower() - participant->getMaxPower() * participant->healthDamageTaken);
        if (dies) {
            // Raised to all the health there is, so that a unit marked as killed ends at exactly 0
            // when the damage is applied.
            participant->healthDamageTaken = std::min(participant->health, 1.0);
        }
        killed.push_back(dies);
    }
    return killed;
}

void Unit::endFight(const std::vector<Unit*>& participants, const std::vector<bool>& killed, bool noRetaliation) {
    for (std::size_t i = 0; i < participants.size(); ++i) {
        Unit* participant = participants[i];
        if (killed[i] && participant->getType() != nullptr) {
            for (std::size_t j = 0; j < participants.size(); ++j) {
                if (!killed[j]) {
                    // Each survivor collects for each fallen unit: a gain of 1.5 and a worth of 2
                    // add 3. It waits in experienceGained and does not change the rank yet.
                    participants[j]->experienceGained +=
                        participants[j]->getExperienceGain() * participant->getType()->getExperienceWorth();
                }
            }
        }
        participant->canHealFlag = false;
        // Targets that cannot strike back endure the attack; the attacker and all others fight.
        participant->setState(participant != this && noRetaliation ? ENDURE : FIGHT, true, false, false);
        participant->announce();
    }
}

// Needs the flags from markKilled, since the fallen still have their health at this point.
// Participants without an owner or owned by natives get nothing.
void Unit::rewardKills(const std::vector<Unit*>& participants, const std::vector<bool>& killed) {
    for (std::size_t i = 0; i < participants.size(); ++i) {
        const UnitType* type = participants[i]->getType();
        if (!killed[i] || type == nullptr || type->getTechnologyReward().empty()) {
            continue;
        }
        for (Unit* participant : participants) {
            if (participant->player == nullptr || participant->player->isNative()) {
                continue;
            }
            if (type->getName() == "Leviathan") {
                participant->player->addEvent(Event::FlavorSpecialAlienKilled);
            }
            // An unknown technology only leads to a warning, so a wrong name in the data does not
            // stop the turn.
            if (Technology* technology = world.getTechnologyManager().contains(type->getTechnologyReward())) {
                participant->player->completeResearch(*technology);
            } else {
                ORVEK_WARNING("Unit type \"" + type->getName() + "\" rewards the unknown technology \"" +
                              type->getTechnologyReward() + "\".");
            }
        }
    }
}

} // namespace tarsune::world
