// The game's own data set as a new player meets it in the first turns: the
// units a faction lands with and can build have designs in the production
// list, and what a reward hands out early does not move the era.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Requirements.h"
#include "game/World/Rewards.h"
#include "game/World/Sorter.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "tests/game/World/GameTesting.h"

namespace {

namespace fs = std::filesystem;

using tarsune::world::Player;
using tarsune::world::Technology;
using tarsune::world::UnitType;

// Every "units" element below a node: the units a faction's modifiers land.
void collectStartingUnits(const boost::property_tree::ptree& node, std::set<std::string>& types) {
    for (const auto& [name, child] : node) {
        if (name == "units") {
            types.insert(child.get<std::string>("<xmlattr>.type"));
        } else if (name != "<xmlattr>") {
            collectStartingUnits(child, types);
        }
    }
}

// The unit types the playable factions start with, read from their files.
std::set<std::string> startingUnitTypes() {
    std::set<std::string> types;
    for (const auto& entry : fs::directory_iterator(fs::path(TARSUNE_SOURCE_DIR) / "Data" / "World" / "Factions")) {
        boost::property_tree::ptree document;
        boost::property_tree::read_xml(entry.path().string(), document);
        const boost::property_tree::ptree& faction = document.get_child("faction");
        if (!faction.get<bool>("<xmlattr>.native", false)) {
            collectStartingUnits(faction, types);
        }
    }
    return types;
}

bool needsTechnology(const tarsune::world::Requirements& requirements) {
    return std::any_of(requirements.getGroups().begin(), requirements.getGroups().end(),
                       [](const auto& group) { return !group.getPlayer().getTechnologies().empty(); });
}

class DataSetFirstTurns : public tarsune::testing::GameTest {};

// A faction lands with settlers, a former, a soldier and a rover and can
// build settlers and soldiers from the first turn; each of those unit types,
// and every unit type that founds cities, has a design of the data set, and
// the production list of a faction's first city offers a design of each type
// it can build on turn 1.
TEST_F(DataSetFirstTurns, EveryStartingOrFirstTurnUnitTypeHasAShippedDesign) {
    auto game = makeEmpty(false);
    auto* ada = new Player(*game, "Ada", "Concord");
    game->getPlayerManager().add(ada);
    game->setControllerID(ada->getID());
    game->getSorter().sortUnitDesigns();

    std::set<std::string> designed;
    for (const tarsune::world::UnitDesign* design : ada->getUnitDesignManager().getAll()) {
        designed.insert(design->getUnitType()->getName());
    }
    const std::set<std::string> starting = startingUnitTypes();
    ASSERT_FALSE(starting.empty());
    std::set<std::string> firstTurn;
    std::set<std::string> settling;
    for (const UnitType* type : game->getUnitTypeManager().getAll()) {
        if (type->isProducable() && !type->isHidden() && !needsTechnology(type->getRequirements())) {
            firstTurn.insert(type->getName());
        }
        if (type->getCategory() == UnitType::COLONIZER && type->isProducable()) {
            settling.insert(type->getName());
        }
    }
    ASSERT_TRUE(firstTurn.count("Settler") != 0 && firstTurn.count("Trooper0") != 0);
    const std::set<std::string>* needed[] = {&starting, &firstTurn, &settling};
    for (const std::set<std::string>* types : needed) {
        for (const std::string& type : *types) {
            EXPECT_TRUE(designed.count(type) != 0) << type << " has no design in Data/World/UnitDesigns/";
        }
    }

    tarsune::world::City city(*game);
    city.setPlayer(ada);
    std::set<std::string> offered;
    for (const tarsune::world::UnitDesign* design : city.getProducableUnitDesigns()) {
        offered.insert(design->getUnitType()->getName());
    }
    for (const std::string& type : firstTurn) {
        EXPECT_TRUE(offered.count(type) != 0) << "the first city's production list offers no " << type;
    }
}

// A faction that lands with a unit can build more of its type from the start,
// or once it knows what the foot of the research tree (total tier 0) teaches:
// the production list of its first city then offers a design of the type.
TEST_F(DataSetFirstTurns, EveryUnitTypeAFactionLandsWithIsOfferedFromTheFootOfTheTree) {
    auto game = makeEmpty(false);
    auto* ada = new Player(*game, "Ada", "Concord");
    game->getPlayerManager().add(ada);
    game->setControllerID(ada->getID());
    game->getSorter().sortUnitDesigns();
    tarsune::world::City city(*game);
    city.setPlayer(ada);
    const auto offered = [&city](const std::string& type) {
        for (const tarsune::world::UnitDesign* design : city.getProducableUnitDesigns()) {
            if (design->getUnitType()->getName() == type) {
                return true;
            }
        }
        return false;
    };
    const std::set<std::string> starting = startingUnitTypes();
    ASSERT_GE(starting.size(), 4u);
    std::set<Technology*> needed;
    for (const std::string& name : starting) {
        SCOPED_TRACE(name);
        const UnitType& type = game->getUnitTypeManager().get(name);
        for (const auto& group : type.getRequirements().getGroups()) {
            for (Technology* technology : group.getPlayer().getTechnologies()) {
                EXPECT_EQ(technology->getTotalTier(), 0u)
                    << "a faction lands with it, and only " << technology->getName() << " (total tier "
                    << technology->getTotalTier() << ") lets it build one";
                needed.insert(technology);
            }
        }
    }
    for (Technology* technology : needed) {
        if (technology->getTotalTier() == 0) {
            ada->addTechnology(*technology);
        }
    }
    for (const std::string& name : starting) {
        EXPECT_TRUE(offered(name)) << "the first city's production list offers no " << name;
    }
}

// A technology that only rewards hand out (a hidden one, which no one can
// research) comes at any turn, from the first creature killed or the first
// ruin explored on: it sits at the foot of the tree, below what it requires
// nothing, and completing it leaves a new faction in its first era.
TEST_F(DataSetFirstTurns, RewardTechnologiesSitAtTheirPlaceInTheTreeAndKeepTheEra) {
    auto game = makeEmpty(true);
    std::map<std::string, std::string> rewarded;
    for (const UnitType* type : game->getUnitTypeManager().getAll()) {
        if (!type->getTechnologyReward().empty()) {
            rewarded.emplace(type->getTechnologyReward(), "killing a " + type->getName());
        }
    }
    for (const tarsune::world::Feature* feature : game->getFeatureManager().getAll()) {
        for (const tarsune::world::RewardType* row : feature->getRewards().getRewardTypes()) {
            if (row->getType() == tarsune::world::RewardType::TECHNOLOGY) {
                rewarded.emplace(row->getName(), "exploring a " + feature->getName());
            }
        }
    }
    unsigned int rewardOnly = 0;
    for (const auto& [name, source] : rewarded) {
        SCOPED_TRACE(name + ", granted by " + source);
        Technology& technology = game->getTechnologyManager().get(name);
        if (!technology.isHidden()) {
            continue;
        }
        ++rewardOnly;
        // Its place: one step above the highest technology it requires, the
        // foot of the tree when it requires none.
        unsigned int place = 0;
        for (const auto& group : technology.getRequirements().getGroups()) {
            for (const Technology* required : group.getPlayer().getTechnologies()) {
                place = std::max(place, required->getTotalTier() + 1);
            }
        }
        EXPECT_LE(technology.getTotalTier(), place) << "above its place in the tree";
        EXPECT_EQ(technology.getTier(), 0u) << "a reward of the first turns that moves the era";

        auto* player = new Player(*game, "Ada", "Concord");
        game->getPlayerManager().add(player);
        player->completeResearch(technology);
        EXPECT_TRUE(player->getTechnologies().count(&technology) != 0);
        EXPECT_EQ(player->getEra(), 0u);
    }
    EXPECT_GE(rewardOnly, 1u) << "no technology that only rewards hand out";
}

} // namespace
