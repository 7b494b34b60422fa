/*
 * Chooses what a city produces next by scoring the buildings and unit specs it can make and
 * queueing the best one. The player's strategy weights are copied and adjusted to the city's
 * habitat, morale and pollution, then turned into a score that also takes account of remaining
 * cost, production per turn and tier. Native cities bypass the scoring and draw one of two fixed
 * specs at random. The same choice serves a pass over all the player's cities and a call for one
 * city; inPass tells the two apart when it comes to purchasing. checkData() verifies beforehand
 * that the native specs exist.
 */
#include "game/World/AI/BuildAgent.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/AIPass.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/ArmorType.h"
#include "game/World/Attribute.h"
#include "game/World/BuildingType.h"
#include "game/World/City.h"
#include "game/World/DeviceType.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

const std::string BuildAgent::NATIVE_SPAWN = "SpitterBug";
const std::string BuildAgent::NATIVE_DEFAULT = "Bug0";

namespace {

const std::string NONE = "None";

// A design sails only from a city that reaches more water than this.
const unsigned int WATER_TERRITORIES_MIN = 9;

// A null part matches no name, not even "None", so callers that accept a missing part must test
// for null themselves.
template <typename Part>
bool isNamed(const Part* part, const std::string& name) {
    return part != nullptr && part->getName() == name;
}

// Whether the city may build the unit spec at all: placeholder armour, ships in a
// city without sea, alien chassis and dressed-up colonizers and formers are
// left out.
bool isAdmissible(const UnitSpec& spec, const City& city) {
    const UnitType* type = spec.getUnitType();
    if (type == nullptr || isNamed(spec.getArmorType(), ArmorType::BEST)) {
        return false;
    }
    const auto& attributes = type->getAttributes();
    // The limit itself is too little: 9 accessible water territories refuse the ship, 10 admit it.
    // A city without a territory is refused as well.
    if (attributes.count(Attribute::WATERBORNE) != 0 &&
        (city.getTerritory() == nullptr ||
         city.getTerritory()->getAccessibleWaterTerritories() <= WATER_TERRITORIES_MIN)) {
        return false;
    }
    if (attributes.count(Attribute::ALIEN) != 0) {
        return false;
    }
    const auto category = type->getCategory();
    // Both a null part and one named "None" count as bare. Without the null tests a colonizer with
    // no device at all would be rejected, since isNamed() is false for null.
    if ((category == UnitType::COLONIZER || category == UnitType::FORMER) &&
        ((spec.getDeviceType() != nullptr && !isNamed(spec.getDeviceType(), NONE)) ||
         (spec.getArmorType() != nullptr && !isNamed(spec.getArmorType(), NONE)))) {
        return false;
    }
    return true;
}

} // namespace

BuildAgent::BuildAgent(AI& ai) : Agent(ai) {
    pass = PrePass;
}

BuildAgent::~BuildAgent() = default;

void BuildAgent::process() {
    // The destructor lowers the flag even when a city's choice throws. Otherwise later calls for
    // single cities would still be treated as part of the pass.
    struct Pass {
        bool& flag;
        explicit Pass(bool& flag) : flag(flag) { flag = true; }
        ~Pass() { flag = false; }
    } scope(inPass);
    for (City* city : player.getCities()) {
        process(*city);
    }
}

void BuildAgent::process(City& city) {
    // With appliedToHumans set, the choice is also made for a player no computer controls.
    if (!player.isAIControlled() && !appliedToHumans) {
        return;
    }
    if (city.getPlayer() != &player) {
        return;
    }
    // Cleared after the checks above, so a city that is turned away keeps its queue. From here on
    // an early return leaves the queue empty.
    city.clearProduction();
    if (player.isNative()) {
        // The drawn name fills the first two slots of the spec name, and the other two stay
        // "None".
        const std::string& part = orvek::core::getThreadRand()._get(1, 4) == 1 ? NATIVE_SPAWN : NATIVE_DEFAULT;
        // The data check at load makes sure both exist; a world put together
        // without it keeps the queue empty rather than failing mid-turn.
        const UnitSpec* spec = world.getUnitSpecManager().contains(UnitSpec::getName(part, part, NONE, NONE));
        if (spec != nullptr) {
            city.addProduction(spec->getName());
        }
        return;
    }
    const double perTurn = city.getProductionPerTurn();
    // Nothing is ever finished without production.
    if (!(perTurn > 0.0)) {
        return;
    }

    // A copy, because the entries changed below hold for this city alone and must not leak into
    // the next city's choice.
    std::map<std::string, double> weights = player.getAI().getStrategyAgent().getStrategies();
    const double habitat = StrategyAgent::getImproveHabitatFactor(city.getHabitat());
    const auto expand = weights.find("Expand");
    // The habitat factor caps the wish to expand: a weight of 0.8 with a factor of 0.3 counts as
    // 0.3. A missing weight counts as 0.
    weights["Expand"] = expand == weights.end() ? 0.0 : std::min(expand->second, habitat);
    weights[StrategyAgent::IMPROVE_HABITAT] = habitat;
    weights[StrategyAgent::IMPROVE_MORALE] = StrategyAgent::getImproveMoraleFactor(city.getMorale());
    weights[StrategyAgent::IMPROVE_POLLUTION] = StrategyAgent::getImprovePollutionFactor(city.getPollutionPerTurn());

    // Stored production is taken off each cost before scoring, so a cost of 100 with 30 stored is
    // judged as 70 still to produce.
    const double stored = city.getProduction();
    const WorldParameters* parameters = &world.getParameters();
    std::vector<std::pair<double, std::string>> candidates;
    for (const BuildingType* building : city.getProducableBuildings()) {
        if (building == nullptr || building->getName() == BuildingType::HEADQUARTERS) {
            continue;
        }
        double score = 0.0;
        building->getModifiers().modifyScore(score, weights);
        score *= StrategyAgent::getScoreModifier(building->getCost(parameters, &player) - stored, perTurn,
                                                 static_cast<double>(building->getTotalTier()));
        candidates.emplace_back(score, building->getName());
    }
    for (const UnitSpec* spec : player.getProducableUnitSpecs()) {
        if (spec == nullptr || !isAdmissible(*spec, city)) {
            continue;
        }
        const double score = spec->getScore(weights) *
                             StrategyAgent::getScoreModifier(spec->getCost(parameters, &player) - stored, perTurn,
                                                             spec->getTotalTierDouble());
        candidates.emplace_back(score, spec->getName());
    }
    // Once there is a candidate, one is always chosen, even if the best score is 0 or negative.
    if (candidates.empty()) {
        return;
    }
    // The highest score, the greatest name among equal scores.
    const auto chosen = std::max_element(candidates.begin(), candidates.end());
    city.addProduction(chosen->second);
    // The last argument is true only for a call outside the pass over all cities.
    city.purchaseProduction(chosen->second, 0, !inPass);
}

// Worlds without a native faction need neither spec and pass. The names must be put together
// exactly as in process(City&), or the check would vouch for specs that are not the ones bred.
void BuildAgent::checkData(const World& world) {
    bool natives = false;
    for (const Faction* faction : world.getFactionManager().getAll()) {
        natives = natives || (faction != nullptr && faction->isNative());
    }
    if (!natives) {
        return;
    }
    for (const std::string* part : {&NATIVE_SPAWN, &NATIVE_DEFAULT}) {
        const std::string name = UnitSpec::getName(*part, *part, NONE, NONE);
        if (world.getUnitSpecManager().contains(name) == nullptr) {
            ORVEK_THROW("The unit spec \"" + name + "\" that native cities produce does not exist.");
        }
    }
}

} // namespace tarsune::world::ai
