/*
 * Reassigns all colonists of a computer player from scratch: farmers until food reaches a reserve,
 * then workers and miners in balance, then scientists from the rest. Sources of all cities are
 * pooled in one sorted list per job and used from the end. The lists share each city's idle count,
 * so a colonist taken for one job is gone for the others.
 */
#include "game/World/AI/AllocationAgent.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "game/World/AI/AI.h"
#include "game/World/AI/AIPass.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/City.h"
#include "game/World/Player.h"

namespace tarsune::world::ai {

namespace {

using Source = City::ResourceSource;
using Sources = std::vector<Source>;

void trace(const Player& player, const char* label, double value) {
    if (player.isHumanControlled()) {
        std::cout << label << value << std::endl;
    }
}

// The best source still usable (the last one), after dropping from the end
// those that take nobody more or whose city has no idle colonist left; null
// when the list runs out.
Source* best(Sources& sources) {
    // Dropping a source for good is sound because idle counts and capacities only fall while the
    // lists are in use. The returned pointer stays valid until its source is popped.
    while (!sources.empty()) {
        Source& last = sources.back();
        if (last.capacity != 0 && last.city != nullptr && last.city->getIdleColonists() > 0) {
            return &last;
        }
        sources.pop_back();
    }
    return nullptr;
}

// Takes one colonist out of the source's city's idle ones.
void take(Source& source, unsigned int& idle) {
    City& city = *source.city;
    city.setIdleColonists(city.getIdleColonists() - 1);
    // A negative capacity is never counted down and so means no limit; only zero ends a source.
    if (source.capacity > 0) {
        --source.capacity;
    }
    --idle;
}

// Sorts the best source to the end, where best looks. Among equal scores the later city is
// therefore served first.
void sortByScore(Sources& sources) {
    // Stable, so that equal scores keep the cities' order on every platform.
    std::stable_sort(sources.begin(), sources.end());
}

} // namespace

AllocationAgent::AllocationAgent(AI& ai) : Agent(ai) {
    // Replaces the post-pass default, so the jobs are set before the players' own processing.
    pass = PrePass;
}

AllocationAgent::~AllocationAgent() = default;

unsigned int AllocationAgent::getResearchKeep(unsigned int idle, double w) {
    // With 10 idle and w 0.5 this is floor(3.3 + 0.5) = 3; with w 0 it is floor(4.95 + 0.5) = 5. A
    // higher w keeps fewer for research.
    const double keep = std::floor(static_cast<double>(idle) * 0.33 * (1.5 - w) + 0.5);
    // Written as a negation so that NaN also gives 0; converting NaN or a negative value to
    // unsigned would be undefined.
    if (!(keep > 0.0)) {
        return 0;
    }
    return static_cast<unsigned int>(std::min(keep, static_cast<double>(idle)));
}

void AllocationAgent::process() {
    if (!player.isAIControlled() || player.isNative()) {
        return;
    }
    double food = player.getFood();
    double minerals = player.getMinerals();
    // The margin kept for both food and minerals: a population of 50 gives 1 + 1 = 2.
    const double reserve = 1.0 + 0.02 * player.getPopulation();
    unsigned int idle = 0;
    trace(player, "food balance before: ", food);
    trace(player, "mineral balance before: ", minerals);

    const std::vector<City*> cities = player.getCities();
    Sources foodSources, mineralSources, productionSources, researchSources;
    for (City* city : cities) {
        const double fromPopulation = city->getFoodPerTurnFromPopulation();
        const double foodConstant = city->getFoodPerTurnConstant();
        // Everybody becomes idle and the four jobs go to zero before the city's sources are built.
        city->setIdleColonists(static_cast<int>(city->getPopulation()));
        city->setFarmers(0);
        city->setMiners(0);
        city->setProductionColonists(0);
        city->setResearchColonists(0);
        city->buildFoodScources(foodSources);
        const double mineralConstant = city->getMineralsPerTurnConstant();
        city->buildMineralScources(mineralSources);
        const double productionConstant = city->getProductionPerTurnConstant();
        city->buildProductionScources(productionSources);
        city->buildResearchScources(researchSources);
        trace(player, "foodPerTurnFromPopulation: ", fromPopulation);
        trace(player, "foodPerTurnConstant: ", foodConstant);
        food += foodConstant + fromPopulation;
        // Production uses up minerals, so its constant part is subtracted here, as each worker's
        // yield is below.
        minerals += mineralConstant - productionConstant;
        idle += city->getPopulation();
    }
    trace(player, "population: ", idle);
    trace(player, "food requirements: ", food);
    trace(player, "mineral requirements: ", minerals);
    sortByScore(foodSources);
    sortByScore(mineralSources);
    sortByScore(productionSources);
    sortByScore(researchSources);

    // Farmers, until the food balance keeps the reserve.
    while (idle > 0 && food < reserve) {
        // With food 0.5, reserve 2 and a yield of 1, two farmers bring food to 2.5 and the loop
        // ends. Without a usable source the shortage stays.
        Source* source = best(foodSources);
        if (source == nullptr) {
            break;
        }
        source->city->setFarmers(source->city->getFarmers() + 1);
        food += source->yield;
        take(*source, idle);
    }

    const std::map<std::string, double>& strategies = player.getAI().getStrategyAgent().getStrategies();
    const auto fightWeight = strategies.find(StrategyAgent::FIGHT);
    const auto buildWeight = strategies.find(StrategyAgent::BUILD);
    // The mean of both weights: 0.8 and 0.4 give 0.6. If either is missing, 0.5 makes the factor
    // in getResearchKeep exactly 1.
    const double w = fightWeight == strategies.end() || buildWeight == strategies.end()
                         ? 0.5
                         : 0.5 * (fightWeight->second + buildWeight->second);
    trace(player, "fight and build: ", w);
    // Computed after the farmers are taken, so the share is of those still idle.
    const unsigned int keep = getResearchKeep(idle, w);

    // Workers while minerals allow, miners otherwise.
    while (idle > keep) {
        if (minerals > reserve) {
            Source* source = best(productionSources);
            // A worker must leave the reserve intact. With reserve 2, minerals 5 and yield 2, the
            // first leaves 3; a second would leave 1, so a miner is added instead and the next
            // turn of the loop tries again.
            if (source != nullptr && minerals - source->yield >= reserve) {
                source->city->setProductionColonists(source->city->getWorkers() + 1);
                minerals -= source->yield;
                take(*source, idle);
                continue;
            }
        }
        Source* source = best(mineralSources);
        // Stopping here leaves more than the kept share for research.
        if (source == nullptr) {
            break;
        }
        source->city->setMiners(source->city->getMiners() + 1);
        minerals += source->yield;
        take(*source, idle);
    }

    // Everybody left does research in their own city.
    for (auto it = researchSources.rbegin(); it != researchSources.rend() && idle > 0; ++it) {
        // The city's own idle count is checked as well as the total, since earlier jobs may have
        // emptied this city while others still have people.
        while (idle > 0 && it->capacity != 0 && it->city != nullptr && it->city->getIdleColonists() > 0) {
            it->city->setResearchColonists(it->city->getScientists() + 1);
            take(*it, idle);
        }
    }

    for (City* city : cities) {
        // Done for every city once its job counts are final.
        city->refreshHarvestingTerritories();
    }
    trace(player, "food balance after: ", food);
    trace(player, "mineral balance after: ", minerals);
}

} // namespace tarsune::world::ai
