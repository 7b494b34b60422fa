/*
 * Builds modifier effects from property tree elements and carries out those that do more than
 * adjust a number. Effect::create finds the tag in a fixed table of factories and returns a new
 * object, which reads its own settings from the element. The base class gives each change
 * operation an empty body, so an effect acts only where its class overrides one. The operation,
 * technology and unit effects keep names instead of pointers to definitions: checkNames looks
 * these names up in a world, and the modify methods look them up again in the player's world when
 * the effect is applied.
 */
#include "game/World/ModifiersEffect.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/DataReader.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

namespace {

using Factory = Modifiers::Effect* (*)(const boost::property_tree::ptree&);

// Gives every effect class a plain function to point at, since the address of a constructor can't
// be taken. The return type has to be the base pointer, because a function returning T* doesn't
// convert to Factory.
template <typename T>
Modifiers::Effect* make(const boost::property_tree::ptree& element) {
    // The caller gets a raw pointer and nothing here keeps hold of the object. If the constructor
    // throws, the language frees the memory and the exception goes on through create.
    return new T(element);
}

// One row pairs a tag with the function that builds its effect. An effect class without a row
// can't be reached through create.
struct Entry {
    // Compared by content with the std::string given to create, so upper and lower case count.
    const char* key;
    Factory factory;
};

// Every key of the "effects" element, in the order they are tested.
const Entry EFFECTS[] = {
    {"alienAggression", &make<effects::AlienAggressionEffect>},
    {"attribute", &make<effects::AttributesEffect>},
    {"basePower", &make<effects::BasePowerEffect>},
    {"basePowerMultiplier", &make<effects::BasePowerMultiplierEffect>},
    {"buildingUpkeep", &make<effects::BuildingUpkeepEffect>},
    {"buildingUpkeepMultiplier", &make<effects::BuildingUpkeepMultiplierEffect>},
    {"cost", &make<effects::UnitCostEffect>},
    {"unitCostMultiplier", &make<effects::UnitCostMultiplierEffect>},
    {"credits", &make<effects::CreditsEffect>},
    {"creditsMultiplier", &make<effects::CreditsMultiplierEffect>},
    {"creditsPerTurn", &make<effects::CreditsPerTurnEffect>},
    {"creditsPerTurnMultiplier", &make<effects::CreditsPerTurnMultiplierEffect>},
    {"damage", &make<effects::DamageEffect>},
    {"food", &make<effects::FoodEffect>},
    {"foodMultiplier", &make<effects::FoodMultiplierEffect>},
    {"foodPerTurn", &make<effects::FoodPerTurnEffect>},
    {"foodPerTurnMultiplier", &make<effects::FoodPerTurnMultiplierEffect>},
    {"frontierPenalty", &make<effects::FrontierPenaltyEffect>},
    {"frontierPenaltyMultiplier", &make<effects::FrontierPenaltyMultiplierEffect>},
    {"growth", &make<effects::GrowthEffect>},
    {"growthMultiplier", &make<effects::GrowthMultiplierEffect>},
    {"habitat", &make<effects::HabitatEffect>},
    {"habitatMultiplier", &make<effects::HabitatMultiplierEffect>},
    {"healingRate", &make<effects::HealingRateEffect>},
    {"healingRateMultiplier", &make<effects::HealingRateMultiplierEffect>},
    {"minerals", &make<effects::MineralsEffect>},
    {"mineralsMultiplier", &make<effects::MineralsMultiplierEffect>},
    {"mineralsPerTurn", &make<effects::MineralsPerTurnEffect>},
    {"mineralsPerTurnMultiplier", &make<effects::MineralsPerTurnMultiplierEffect>},
    {"morale", &make<effects::MoraleEffect>},
    {"moraleMultiplier", &make<effects::MoraleMultiplierEffect>},
    {"movement", &make<effects::MovementEffect>},
    {"movementMultiplier", &make<effects::MovementMultiplierEffect>},
    {"movementCost", &make<effects::MovementCostEffect>},
    {"movementCostMultiplier", &make<effects::MovementCostMultiplierEffect>},
    {"operations", &make<effects::OperationsEffect>},
    {"pollution", &make<effects::PollutionEffect>},
    {"pollutionMultiplier", &make<effects::PollutionMultiplierEffect>},
    {"power", &make<effects::PowerEffect>},
    {"powerDamage", &make<effects::PowerDamageEffect>},
    {"powerDamageMultiplier", &make<effects::PowerDamageMultiplierEffect>},
    {"powerMultiplier", &make<effects::PowerMultiplierEffect>},
    {"productionPerTurn", &make<effects::ProductionPerTurnEffect>},
    {"productionPerTurnMultiplier", &make<effects::ProductionPerTurnMultiplierEffect>},
    {"purchaseCost", &make<effects::PurchaseCostEffect>},
    {"purchaseCostMultiplier", &make<effects::PurchaseCostMultiplierEffect>},
    {"refitCost", &make<effects::RefitCostEffect>},
    {"refitCostMultiplier", &make<effects::RefitCostMultiplierEffect>},
    {"researchPerTurn", &make<effects::ResearchPerTurnEffect>},
    {"researchPerTurnMultiplier", &make<effects::ResearchPerTurnMultiplierEffect>},
    {"score", &make<effects::ScoreEffect>},
    {"sight", &make<effects::SightEffect>},
    {"sightMultiplier", &make<effects::SightMultiplierEffect>},
    {"standing", &make<effects::StandingEffect>},
    {"technologies", &make<effects::TechnologiesEffect>},
    {"landscapeDuration", &make<effects::LandscapeDurationEffect>},
    {"landscapePriority", &make<effects::LandscapePriorityEffect>},
    {"units", &make<effects::UnitsEffect>},
    {"unitExperienceGain", &make<effects::UnitExperienceGainEffect>},
    {"unitExperienceGainMultiplier", &make<effects::UnitExperienceGainMultiplierEffect>},
    {"unitRank", &make<effects::UnitRankEffect>},
    {"unitRankMultiplier", &make<effects::UnitRankMultiplierEffect>},
    {"unitUpkeep", &make<effects::UnitUpkeepEffect>},
    {"unitUpkeepMultiplier", &make<effects::UnitUpkeepMultiplierEffect>},
};

} // namespace

// Runs for a delete through an Effect pointer, after the derived part and its strings are
// destroyed.
Modifiers::Effect::~Effect() = default;

// Hands the element to the first row whose key equals the whole tag. "foodPerTurn", for instance,
// passes the rows "food" and "foodMultiplier" and stops at its own, so a short key never catches a
// longer tag.
Modifiers::Effect* Modifiers::Effect::create(const std::string& key, const boost::property_tree::ptree& element) {
    for (const Entry& entry : EFFECTS) {
        if (key == entry.key) {
            // The effect's constructor runs inside this call, so a known tag with a missing
            // required attribute fails here and not when the effect is applied.
            return entry.factory(element);
        }
    }
    // No row matched and no object was made. The null result has to be tested before it is used.
    return nullptr;
}

// Picks out the effects that name a definition held by one of the world's managers and looks each
// name up. Other effects pass unchecked, among them score effects, whose strategy is sought only
// when a score is modified. An empty list passes. A new effect class that names a definition needs
// its own branch here to be covered.
void Modifiers::Effect::checkNames(const Modifiers& modifiers, const World& world) {
    for (const Effect* effect : modifiers.getEffects()) {
        // The cast gives null for an effect of another class, and the chain moves on. The three
        // classes don't derive from one another, so at most one branch is taken and their order
        // doesn't affect the result.
        if (const auto* operations = dynamic_cast<const effects::OperationsEffect*>(effect)) {
            if (world.getOperationTypeManager().contains(operations->getName()) == nullptr) {
                ORVEK_THROW("Unknown operation type \"" + operations->getName() + "\".");
            }
        } else if (const auto* technologies = dynamic_cast<const effects::TechnologiesEffect*>(effect)) {
            if (world.getTechnologyManager().contains(technologies->getName()) == nullptr) {
                ORVEK_THROW("Unknown technology \"" + technologies->getName() + "\".");
            }
        } else if (const auto* units = dynamic_cast<const effects::UnitsEffect*>(effect)) {
            // The key is built in the same order as in modifyUnits: unit, weapon, device, armour.
            // The two calls must stay alike, or the name checked here would not be the one sought
            // when the unit is made.
            const std::string key = UnitSpec::getName(units->getUnitTypeName(), units->getWeaponTypeName(),
                                                      units->getDeviceTypeName(), units->getArmorTypeName());
            // It is the combination that is tested. Four names that are each in use elsewhere
            // still fail when no unit spec has the key made from them.
            if (world.getUnitSpecManager().contains(key) == nullptr) {
                ORVEK_THROW("Unknown unit spec \"" + key + "\".");
            }
        }
    }
}

// The empty bodies from here on are an effect's answer to a change it isn't about. They leave the
// argument as it came, so a change can be offered to a whole list of effects without knowing their
// classes. A new change operation needs a declaration in the class, a body here, an effect class
// that overrides it and a row in the table.
void Modifiers::Effect::modifyAlienAggression(double& /*value*/) const {}
void Modifiers::Effect::modifyAttributes(std::set<std::string>& /*attributes*/) const {}
void Modifiers::Effect::modifyBasePower(double& /*value*/) const {}
void Modifiers::Effect::modifyBasePowerMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyBuildingUpkeep(double& /*value*/) const {}
void Modifiers::Effect::modifyBuildingUpkeepMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyUnitCost(double& /*value*/) const {}
void Modifiers::Effect::modifyUnitCostMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyCredits(double& /*value*/) const {}
void Modifiers::Effect::modifyCreditsMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyCreditsPerTurn(double& /*value*/) const {}
void Modifiers::Effect::modifyCreditsPerTurnMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyDamage(double& /*value*/) const {}
void Modifiers::Effect::modifyFood(double& /*value*/) const {}
void Modifiers::Effect::modifyFoodMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyFoodPerTurn(double& /*value*/) const {}
void Modifiers::Effect::modifyFoodPerTurnMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyFrontierPenalty(double& /*value*/) const {}
void Modifiers::Effect::modifyFrontierPenaltyMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyGrowth(double& /*value*/) const {}
void Modifiers::Effect::modifyGrowthMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyHabitat(double& /*value*/) const {}
void Modifiers::Effect::modifyHabitatMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyHealingRate(double& /*value*/) const {}
void Modifiers::Effect::modifyHealingRateMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyMinerals(double& /*value*/) const {}
void Modifiers::Effect::modifyMineralsMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyMineralsPerTurn(double& /*value*/) const {}
void Modifiers::Effect::modifyMineralsPerTurnMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyMorale(double& /*value*/) const {}
void Modifiers::Effect::modifyMoraleMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyMovement(double& /*value*/) const {}
void Modifiers::Effect::modifyMovementMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyMovementCost(double& /*value*/) const {}
void Modifiers::Effect::modifyMovementCostMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyOperations(Player& /*player*/, City* /*city*/, BuildingType* /*buildingType*/) const {}
void Modifiers::Effect::modifyPollution(double& /*value*/) const {}
void Modifiers::Effect::modifyPollutionMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyPower(double& /*value*/) const {}
void Modifiers::Effect::modifyPowerDamage(double& /*value*/) const {}
void Modifiers::Effect::modifyPowerDamageMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyPowerMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyPurchaseCost(double& /*value*/) const {}
void Modifiers::Effect::modifyPurchaseCostMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyProductionPerTurn(double& /*value*/) const {}
void Modifiers::Effect::modifyProductionPerTurnMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyRefitCost(double& /*value*/) const {}
void Modifiers::Effect::modifyRefitCostMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyResearchPerTurn(double& /*value*/) const {}
void Modifiers::Effect::modifyResearchPerTurnMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyScore(double& /*value*/, const Modifiers::Weights& /*weights*/) const {}
void Modifiers::Effect::modifySight(double& /*value*/) const {}
void Modifiers::Effect::modifySightMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyStanding(double& /*value*/) const {}
void Modifiers::Effect::modifyTechnologies(Player& /*player*/) const {}
void Modifiers::Effect::modifyLandscapeDuration(double& /*value*/) const {}
void Modifiers::Effect::modifyLandscapePriority(double& /*value*/) const {}
void Modifiers::Effect::modifyUnits(Player& /*player*/, Territory& /*territory*/) const {}
void Modifiers::Effect::modifyUnitExperienceGain(double& /*value*/) const {}
void Modifiers::Effect::modifyUnitExperienceGainMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyUnitRank(double& /*value*/) const {}
void Modifiers::Effect::modifyUnitRankMultiplier(double& /*value*/) const {}
void Modifiers::Effect::modifyUnitUpkeep(double& /*value*/) const {}
void Modifiers::Effect::modifyUnitUpkeepMultiplier(double& /*value*/) const {}

namespace effects {

// Each read passes a fallback, unlike the required reads of the effects below, which throw when
// their attribute is missing.
AttributesEffect::AttributesEffect(const boost::property_tree::ptree& element)
    : attributeToAdd(DataReader::getString(element, "<xmlattr>.add", "")),
      attributeToRemove(DataReader::getString(element, "<xmlattr>.remove", "")) {}

// The removal comes first, so if both names are the same, the attribute is in the set afterwards,
// even if the set was empty before.
void AttributesEffect::modifyAttributes(std::set<std::string>& attributes) const {
    // An empty name skips this half. Erasing a name the set doesn't hold changes nothing.
    if (!attributeToRemove.empty()) {
        attributes.erase(attributeToRemove);
    }
    // Without this test an empty name would enter the set as an attribute. A name already present
    // isn't doubled, as a set keeps one copy.
    if (!attributeToAdd.empty()) {
        attributes.insert(attributeToAdd);
    }
}

// The count falls back to 1, while the name is required and its read throws if the attribute is
// missing.
OperationsEffect::OperationsEffect(const boost::property_tree::ptree& element)
    : count(DataReader::getUnsignedInt(element, "<xmlattr>.count", 1)),
      name(element.get<std::string>("<xmlattr>.name")) {}

ScoreEffect::ScoreEffect(const boost::property_tree::ptree& element)
    : add(DataReader::getRequiredDouble(element, "<xmlattr>.add")), strategy(element.get<std::string>("<xmlattr>.strategy")) {}

// The amount added is add times the strategy's weight: with add 2 and weight 1.5, a score of 10
// becomes 13.
void ScoreEffect::modifyScore(double& value, const Modifiers::Weights& weights) const {
    const auto found = weights.find(strategy);
    // A strategy without a weight leaves the score as it is, just as a weight of 0 would.
    if (found != weights.end()) {
        value += add * found->second;
    }
}

// Creates count separate operations. With a count of 0 the loop never runs, so nothing is created
// and the name isn't even looked up.
void OperationsEffect::modifyOperations(Player& player, City* city, BuildingType* buildingType) const {
    World& world = player.getWorld();
    for (unsigned int i = 0; i < count; ++i) {
        const OperationType& type = world.getOperationTypeManager().get(name);
        auto* operation = new Operation(world, type, player);
        // City and building type are set before the operation is added and announced, so a
        // receiver of the message finds them in place. All operations of one call get the same two
        // pointers.
        operation->setCity(city);
        operation->setBuildingType(buildingType);
        world.getOperationManager().add(operation);
        // Sent after the add, so the operation is already with the manager. A count of 3 sends
        // three messages, one for each operation.
        world.sendMessage(WorldMessage::OPERATION_CREATED, operation);
    }
}

TechnologiesEffect::TechnologiesEffect(const boost::property_tree::ptree& element)
    : name(element.get<std::string>("<xmlattr>.name")) {}

// Looks the name up in the manager of the player's own world on every call, so the effect isn't
// tied to one world.
void TechnologiesEffect::modifyTechnologies(Player& player) const {
    player.addTechnology(player.getWorld().getTechnologyManager().get(name));
}

// All four attributes are required. The unit type is read from "type", not from "unitType".
UnitsEffect::UnitsEffect(const boost::property_tree::ptree& element)
    : armorTypeName(element.get<std::string>("<xmlattr>.armorType")),
      deviceTypeName(element.get<std::string>("<xmlattr>.deviceType")),
      weaponTypeName(element.get<std::string>("<xmlattr>.weaponType")),
      unitTypeName(element.get<std::string>("<xmlattr>.type")) {}

// Makes one unit per call; applying the effect again makes another.
void UnitsEffect::modifyUnits(Player& player, Territory& territory) const {
    World& world = player.getWorld();
    const UnitSpec& spec =
        world.getUnitSpecManager().get(UnitSpec::getName(unitTypeName, weaponTypeName, deviceTypeName, armorTypeName));
    auto* unit = new Unit(world, spec, territory, player);
    // The state is set before the unit joins the world, so it is already in STATE_APPEAR when it
    // is added.
    unit->setState(Unit::STATE_APPEAR, true, false, false);
    Unit::addToWorld(*unit);
}

} // namespace effects

} // namespace tarsune::world
