/*
 * Checks improving and worsening of ecoregions with one table over land and water. The rows show
 * two chains, Desert to Savanna to Tropical and Arctic to Tundra to Grassland, along which
 * improving moves forward and worsening moves back. Both actions work on the tile the unit
 * targets, so that tile is laid out afresh before each of them.
 */
#include "game/World/Actions/ImproveEcoregion.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/Actions.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "tests/game/World/OrderTesting.h"

namespace {

using tarsune::testing::parseElement;
using tarsune::world::Actions;
using tarsune::world::Territory;

class ImproveEcoregionTest : public tarsune::testing::OrderMapTest {
protected:
    void writeContent() override {
        for (const char* name : {"Desert", "Savanna", "Tropical", "Arctic", "Tundra", "Meadow"}) {
            writeGame(std::string("Features/") + name + ".xml", "<feature type=\"Ecoregion\"/>");
        }
    }

    // The target with only the ecoregion of that name (none when empty).
    Territory& prepare(const std::string& ecoregion, bool land) {
        Territory& target = tile(*world, 2, 2);
        target.setLand(land);
        std::vector<tarsune::world::Feature*> features;
        if (!ecoregion.empty()) {
            features.push_back(&world->getFeatureManager().get(ecoregion));
        }
        // Replaces whatever the case before left on the tile; with an empty list the tile ends up
        // with no feature at all.
        target.setFeatures(features);
        return target;
    }

    // Searches by feature type, so a terrain on the same tile is not reported. A tile without an
    // ecoregion gives an empty string.
    std::string ecoregionOf(const Territory& territory) {
        const tarsune::world::Feature* feature = territory.getFeatureWithType(tarsune::world::Feature::ECOREGION);
        return feature == nullptr ? "" : feature->getName();
    }
};

TEST_F(ImproveEcoregionTest, ChainsOfEcoregions) {
    Actions improve;
    improve.load(parseElement("<actions><improveEcoregion/></actions>"));
    Actions worsen;
    worsen.load(parseElement("<actions><worsenEcoregion/></actions>"));
    // The improved and worsened names matter only where the flag before them is true. The row for
    // Savanna on water, for example, tests validity alone.
    const struct {
        const char* ecoregion;
        bool land;
        bool improvable;
        const char* improved;
        bool worsenable;
        const char* worsened;
    } cases[] = {
        {"Desert", true, true, "Savanna", false, "Desert"},
        {"Savanna", true, true, "Tropical", true, "Desert"},
        {"Tropical", true, false, "Tropical", true, "Savanna"},
        {"Arctic", true, true, "Tundra", false, "Arctic"},
        {"Tundra", true, true, "Grassland", true, "Arctic"},
        // Off the chains nothing changes; water and tiles without an ecoregion
        // are never valid.
        {"Meadow", true, true, "Meadow", true, "Meadow"},
        {"Savanna", false, false, "Savanna", false, "Savanna"},
        {"", true, false, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ecoregion) + (c.land ? " land" : " water"));
        Territory& target = prepare(c.ecoregion, c.land);
        tarsune::world::Unit& unit = ranger(1, 1, "BuildRoad", target);
        EXPECT_EQ(improve.isValid(unit), c.improvable);
        EXPECT_EQ(worsen.isValid(unit), c.worsenable);
        if (c.improvable) {
            // Execution answers true for Meadow as well, although the tile stays as it was: a
            // valid order completes even when there is no next step.
            EXPECT_TRUE(improve.execute(unit));
            // "Grassland" of the cold chain is a terrain in this data set, so
            // an improved tundra keeps the feature of ecoregion type below it.
            if (std::string(c.ecoregion) != "Tundra") {
                EXPECT_EQ(ecoregionOf(target), c.improved);
            } else {
                // Checked by name, since ecoregionOf would not find a terrain.
                EXPECT_TRUE(target.hasFeature("Grassland"));
                EXPECT_FALSE(target.hasFeature("Tundra"));
            }
        }
        // Improving has already changed the tile. A Savanna is Tropical by now, and worsening that
        // would give Savanna instead of the expected Desert.
        prepare(c.ecoregion, c.land);
        if (c.worsenable) {
            EXPECT_TRUE(worsen.execute(unit));
            EXPECT_EQ(ecoregionOf(target), c.worsened);
        }
        // The unit's own tile is never touched.
        EXPECT_EQ(ecoregionOf(*unit.getTerritory()), "");
    }
}

} // namespace
