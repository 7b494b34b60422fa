/*
 * Holds the shipped data set to its own promises: faction power bonuses, habitat and research
 * effects, the worth of later weapons and armour, and the shape and texts of the research tree.
 * Most tests query the world that the fixture loads without playing it, while the research test
 * generates a separate world and founds a city there. The helper researchBefore gathers the full
 * research behind an entity, which the weapon and armour test uses to decide which part comes
 * after which.
 */
#include <algorithm>
#include <functional>
#include <set>
#include <vector>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "game/World/Advancement.h"
#include "game/World/AdvancementManager.h"
#include "game/World/City.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Modifiers.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Requirements.h"
#include "game/World/ResearchTree.h"
#include "game/World/Sorter.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/WeaponBranch.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "tests/game/World/GameTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Modifiers;
using tarsune::world::Player;
using tarsune::world::ResearchTree;
using tarsune::world::Technology;
using tarsune::world::Territory;
using tarsune::world::Unit;

// Rules of the game's own data set that speak of unit specs, of the land a
// unit stands on and of habitat factors.
class DataRulesTest : public tarsune::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game = makeEmpty(true);
    }

    void TearDown() override {
        // The world goes before the base class tears down, the reverse of the order in SetUp.
        game.reset();
        GameTest::TearDown();
    }

    std::unique_ptr<tarsune::world::World> game;
};

TEST_F(DataRulesTest, BastionSoldiersHitHarder) {
    const Modifiers& bastion = game->getFactionManager().get("Bastion").getModifiers();
    const Modifiers& concord = game->getFactionManager().get("Concord").getModifiers();
    // The last two rows are the controls: a settler of the same faction and a soldier of another
    // faction must both stay at 1.0, so the bonus has to depend on unit type and faction alike.
    const struct {
        const char* unitType;
        const Modifiers* faction;
        double factor;
    } cases[] = {
        {"Tank0", &bastion, 1.1}, {"Trooper0", &bastion, 1.1}, {"Settler", &bastion, 1.0}, {"Trooper0", &concord, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitType);
        // The modifier changes the value through a reference, so each case starts again from a
        // neutral 1.0.
        double factor = 1.0;
        c.faction->modifyBasePowerMultiplier(factor, *game->getUnitSpecManager().get(c.unitType, "None", "None", "None"));
        EXPECT_NEAR(factor, c.factor, 1e-12);
    }
}

TEST_F(DataRulesTest, BastionDefendsItsOwnLandHarder) {
    auto* bastion = new tarsune::world::Player(*game, "Ada", "Bastion");
    game->getPlayerManager().add(bastion);
    tarsune::world::Territory land(*game);
    const tarsune::world::UnitSpec& spec = *game->getUnitSpecManager().get("Trooper0", "None", "None", "None");
    Unit defender(*game, spec, land, *bastion);
    Unit attacker(*game, spec, land, *bastion);
    tarsune::world::City city(*game);
    city.setPlayer(bastion);
    const Modifiers& rules = game->getFactionManager().get("Bastion").getModifiers();
    // Sets the defender's state and then applies the rules to a fresh 1.0, so the calls below do
    // not build on each other. The land's controlling city is read from outside and has to be set
    // before the call.
    const auto factor = [&](unsigned int state) {
        defender.setBattleState(state);
        double value = 1.0;
        rules.modifyBasePowerMultiplier(value, defender, &attacker);
        return value;
    };
    // Its soldiers' 10% everywhere, 15% more defending its own land.
    EXPECT_DOUBLE_EQ(factor(Unit::DEFENDING), 1.1);
    land.setControllingCity(&city);
    // The two bonuses add up: 1 + 0.10 + 0.15 = 1.25. Multiplying them would give 1.1 * 1.15 =
    // 1.265 and fail.
    EXPECT_DOUBLE_EQ(factor(Unit::DEFENDING), 1.25);
    // The land is still its own here, so only the battle state takes the 15% away.
    EXPECT_DOUBLE_EQ(factor(Unit::ATTACKING), 1.1);
    // The city is declared after the land and is therefore destroyed first; clearing the link
    // keeps the land from pointing at a city that no longer exists.
    land.setControllingCity(nullptr);
}

// Symbiotic Farming, which Symbiosis brings, scales a city's habitat by a
// tenth, a factor on the habitat gathered and never a tenth added to it.
TEST_F(DataRulesTest, SymbioticFarmingRaisesTheHabitatByATenth) {
    const Modifiers& farming = game->getAdvancementManager().get("SymbioticFarming").getModifiers();
    // The zero row tells a factor from an addition: 0 must stay 0, where a flat bonus would lift
    // it. The others give 10 to 11 and 30 to 33.
    for (const double habitat : {0.0, 10.0, 30.0}) {
        double value = habitat;
        farming.modifyHabitat(value);
        EXPECT_DOUBLE_EQ(value, habitat * 1.1) << habitat;
    }
}

// A technology's effects reach the player through the advancement it brings:
// once the research is complete, the turn's acquisition changes the units'
// sight and movement and the food of a city's fields.
TEST_F(DataRulesTest, CompletedResearchChangesThePlayersUnitsAndCities) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    // A city founded by a settler with the data set's own order.
    Territory* site = nullptr;
    // Takes the first tile that fits. The list can hold null entries, hence the check before any
    // call on the tile.
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        if (territory != nullptr && territory->isLand() && territory->canAddCity(ada)) {
            site = territory;
            break;
        }
    }
    ASSERT_NE(site, nullptr);
    auto* settler = new Unit(*world, *world->getUnitSpecManager().get("Settler", "None", "None", "None"), *site, ada);
    world->getUnitManager().add(settler);
    // The target is set before the order, and the order is executed directly, without playing a
    // turn. The city has to stand before the code below takes a reference to it.
    settler->setTarget(site, false);
    settler->setOrderByName("BuildCity", false);
    settler->executeOrder();
    ASSERT_NE(site->getCity(), nullptr);
    City& city = *site->getCity();
    auto* trooper = new Unit(*world, *world->getUnitSpecManager().get("Trooper0", "None", "None", "None"), *site, ada);
    world->getUnitManager().add(trooper);
    Unit& unit = *trooper;
    // Each case pairs a technology with the advancement expected from it, a way to measure the
    // effect and the change that effect should make. The measures capture by reference, so calling
    // one again after the research reads the current state.
    const struct {
        const char* technology;
        const char* advancement;
        std::function<double()> measure;
        std::function<double(double)> expected;
    } cases[] = {
        {"Radio", "RadioNetwork", [&] { return static_cast<double>(unit.getSight()); },
         [](double before) { return before + 1.0; }},
        {"Logistics", "SupplyLines", [&] { return unit.getSpec().getMovement(&ada); },
         [](double before) { return before * 1.1; }},
        {"Agriculture", "CropRotation",
         [&] {
             // Sums the food of the harvested tiles as this player sees it, because the bonus
             // depends on the player's advancements. The harvest value stored beside each tile is
             // not used.
             double food = 0.0;
             for (const auto& [territory, harvest] : city.getFoodHarvestingTerritories()) {
                 food += territory->getFood(&ada);
             }
             return food;
         },
         [](double before) { return before * 1.1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.technology);
        // The cases share one player and their effects stay, so the baseline is measured anew for
        // each.
        const double before = c.measure();
        // A baseline of zero would let the cases with a factor pass without any effect, since 0 *
        // 1.1 is still 0.
        ASSERT_GT(before, 0.0);
        ada.completeResearch(world->getTechnologyManager().get(c.technology));
        // Completing the research is followed by this separate step, the one a turn would take,
        // and the effect is measured only after it.
        ada.acquireAdvancements();
        EXPECT_NEAR(c.measure(), c.expected(before), 1e-9);
        auto* advancement = world->getAdvancementManager().contains(c.advancement);
        ASSERT_NE(advancement, nullptr);
        EXPECT_EQ(ada.getAdvancements().count(advancement), 1u);
    }
}

// The shipped research tree: every total tier the tree has columns for holds
// at least three visible technologies, the links written in the files point
// from a lower total tier to a higher one (so they never close a cycle), and
// every technology and advancement is named and described in English and
// German.
// Every technology a player must have researched before the entity is
// offered: those it requires, and theirs in turn.
std::set<std::string> researchBefore(const tarsune::world::TieredEntity& entity) {
    std::set<std::string> needed;
    // Serves as a stack of entities whose requirements are still to be read. The starting entity
    // is put here but not into the result.
    std::vector<const tarsune::world::TieredEntity*> open{&entity};
    while (!open.empty()) {
        const tarsune::world::TieredEntity* next = open.back();
        open.pop_back();
        for (const auto& group : next->getRequirements().getGroups()) {
            for (const Technology* technology : group.getPlayer().getTechnologies()) {
                // Only a name seen for the first time is pushed, so a shared prerequisite is
                // expanded once and even a cycle would end. If A requires B and C, and both
                // require D, the result is B, C and D.
                if (needed.insert(technology->getName()).second) {
                    open.push_back(technology);
                }
            }
        }
    }
    return needed;
}

// A part the research tree offers after another for the same units (it needs
// all the research the first needs and more) must be better at something: more
// power, a lower cost, or a longer reach. Otherwise a player who researched it
// gets a part nobody should build.
TEST_F(DataRulesTest, EveryWeaponAndArmourThatComesLaterIsBetterAtSomething) {
    // Weapons and armour are reduced to this common form so that one loop can compare both.
    struct Part {
        std::string name;
        std::set<std::string> unitCategories; // empty: every unit
        std::set<std::string> research;
        double power;
        double cost;
        unsigned int reach;
    };
    std::vector<Part> weapons;
    for (const tarsune::world::WeaponType* weapon : game->getWeaponTypeManager().getAll()) {
        Part part{weapon->getName(), {}, researchBefore(*weapon), weapon->getPowerPercent(nullptr),
                  weapon->getCostPercent(nullptr), weapon->getRangeMax()};
        // A weapon without branches keeps an empty set and so counts as usable by every unit.
        for (const tarsune::world::WeaponBranch* branch : weapon->getBranches().getAll()) {
            part.unitCategories.insert(branch->getUnitCategory());
        }
        weapons.push_back(part);
    }
    std::vector<Part> armours;
    for (const tarsune::world::ArmorType* armour : game->getArmorTypeManager().getAll()) {
        // Armour gets no categories and a reach of 0, so every two armours are compared and only
        // power or cost can tell them apart.
        armours.push_back({armour->getName(), {}, researchBefore(*armour), armour->getPowerPercent(nullptr),
                           armour->getCostPercent(nullptr), 0u});
    }
    ASSERT_GT(weapons.size(), 10u);
    ASSERT_GT(armours.size(), 2u);
    unsigned int pairs = 0;
    for (const std::vector<Part>* parts : {&weapons, &armours}) {
        for (const Part& first : *parts) {
            for (const Part& later : *parts) {
                // One shared category is enough, and an empty set on either side matches
                // everything.
                const bool sameUnits =
                    first.unitCategories.empty() || later.unitCategories.empty() ||
                    std::any_of(later.unitCategories.begin(), later.unitCategories.end(),
                                [&](const std::string& category) { return first.unitCategories.count(category) > 0; });
                // The later part's research must be a true superset: {A} comes before {A, B},
                // while {A} and {B, C} are not ordered. The size check drops equal sets and with
                // them a part compared with itself. std::includes needs sorted ranges, which
                // std::set provides.
                const bool comesLater = first.research.size() < later.research.size() &&
                                        std::includes(later.research.begin(), later.research.end(),
                                                      first.research.begin(), first.research.end());
                if (!sameUnits || !comesLater) {
                    continue;
                }
                ++pairs;
                // The margin of 1e-9 keeps rounding noise in power and cost from counting as an
                // improvement; reach is a whole number and needs none.
                EXPECT_TRUE(later.power > first.power + 1e-9 || later.cost < first.cost - 1e-9 ||
                            later.reach > first.reach)
                    << later.name << " (power " << later.power << " %, cost " << later.cost << " %, reach "
                    << later.reach << ") comes after " << first.name << " (power " << first.power << " %, cost "
                    << first.cost << " %, reach " << first.reach << ") and is better at nothing";
            }
        }
    }
    // Without enough comparable pairs the loop above would pass while checking next to nothing.
    EXPECT_GT(pairs, 20u);

    // The Long Rifle, Optics' reward, is the squad's first weapon that
    // reaches past the next tile, as its text says.
    const tarsune::world::WeaponType& longRifle = game->getWeaponTypeManager().get("Sniper0");
    EXPECT_GT(longRifle.getRangeMax(), game->getWeaponTypeManager().get("Rifle").getRangeMax());
    orvek::core::LanguageManager english("language");
    english.setFromDirectory("../Data/Core/Languages/English/");
    // Ties the text to the rule: rewording the description without "two tiles" fails here.
    EXPECT_NE(english.get("Weapons/Sniper0Description").find("two tiles"), std::string::npos);
}

TEST_F(DataRulesTest, ShippedResearchTreeIsFullAndNamedInBothLanguages) {
    // The tree's width in total tiers, and so the first tier that a visible technology may not
    // have.
    const unsigned int tiers = static_cast<unsigned int>(ResearchTree::COLUMNS / ResearchTree::SUB_SUB_TIERS);
    std::map<unsigned int, unsigned int> visible;
    unsigned int links = 0;
    const std::vector<Technology*>& technologies = game->getSorter().getTechnologies();
    for (const Technology* technology : technologies) {
        SCOPED_TRACE(technology->getName());
        const unsigned int tier = technology->getTotalTier();
        // Hidden technologies do not count toward filling a tier, but their links are checked
        // below like the others.
        if (!technology->isHidden()) {
            EXPECT_LT(tier, tiers) << "beyond the research tree";
            ++visible[tier];
        }
        unsigned int required = 0;
        for (const auto& group : technology->getRequirements().getGroups()) {
            for (const Technology* other : group.getPlayer().getTechnologies()) {
                ++required;
                // Compares addresses: the required technology must be the very object the manager
                // holds under that name.
                EXPECT_EQ(&game->getTechnologyManager().get(other->getName()), other);
                // A strictly lower tier on every link rules out cycles, since A before B before A
                // would need a tier below itself.
                EXPECT_LT(other->getTotalTier(), tier) << "requires " << other->getName();
            }
        }
        links += required;
        if (tier > 0) {
            EXPECT_GE(required, 1u) << "a technology above the first tier that hangs in the air";
        }
    }
    for (unsigned int tier = 0; tier < tiers; ++tier) {
        // Indexing the map creates a count of 0 for a tier with no technology, so an empty tier
        // fails instead of being passed over.
        EXPECT_GE(visible[tier], 3u) << "total tier " << tier;
    }
    // This total bounds the average, at least one link per technology. The roots have none, so
    // others must have several to make up for them.
    EXPECT_GE(links, technologies.size()) << "a tree of too few links";

    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        orvek::core::LanguageManager table("language");
        table.setFromDirectory(std::string("../Data/Core/Languages/") + language + "/");
        for (const Technology* technology : technologies) {
            // The third key is built from the category, so technologies of one category share that
            // text.
            for (const std::string& key : {"Technologies/" + technology->getName(),
                                           "Technologies/" + technology->getName() + "Description",
                                           "Technologies/" + technology->getCategoryName() + "CategoryProperties"}) {
                // A missing key comes back as a null pointer, which is tested before the text is
                // read; an entry that exists but is empty fails as well.
                const std::string* text = table.contains(key);
                EXPECT_TRUE(text != nullptr && !text->empty()) << key;
            }
        }
        for (const tarsune::world::Advancement* advancement : game->getAdvancementManager().getAll()) {
            for (const char* suffix : {"", "Description", "Properties"}) {
                const std::string key = "Advancements/" + advancement->getName() + suffix;
                const std::string* text = table.contains(key);
                EXPECT_TRUE(text != nullptr && !text->empty()) << key;
            }
        }
    }
}

} // namespace
