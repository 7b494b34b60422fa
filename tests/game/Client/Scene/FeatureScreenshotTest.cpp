/*
 * Draws one map, gives chosen territories features or cities, and saves a picture of each; only
 * the two road pictures are compared by colour. Each picture takes the same path: a territory is
 * picked, its features are set and announced by a message that updates the views, then the camera
 * is aimed, frames are drawn and the window is saved. Sites found by `place` go into the shared
 * `taken` list, which keeps later sites away from them. `colourAt` reads the window as last drawn,
 * so each reading must follow its own `shoot`.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Scene/PerspectiveCamera.h"
#include "game/Client/Scene/FogOfWarView.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "tests/game/Client/Scene/FeatureTesting.h"

namespace {

using featuretesting::FeatureTest;
using orvek::core::Vector;
using tarsune::world::Territory;
using tarsune::world::WorldMessage;

class FeatureScreenshotTest : public FeatureTest {
protected:
    // A dry territory at least four tiles from every one taken before.
    Territory& place() {
        // k is the number of dry territories to skip. The search restarts at 0 on each call, so a
        // territory refused earlier is measured again, and one already taken is refused for its
        // distance of 0 to itself.
        for (unsigned int k = 0;; ++k) {
            Territory* candidate = dryLand(k);
            if (candidate == nullptr) {
                // ADD_FAILURE rather than an ASSERT, because ASSERT macros return without a value
                // and this method must return a reference.
                ADD_FAILURE() << "no free dry land";
                return *taken.front();
            }
            bool free = true;
            for (const Territory* other : taken) {
                free = free && world->getTileDistance(*candidate, *other) >= 4;
            }
            if (free) {
                taken.push_back(candidate);
                return *candidate;
            }
        }
    }

    // The colour at the screen point of a map point, three bytes.
    std::vector<int> colourAt(const Vector& point) {
        const Vector screen = scene->getCamera().project(point);
        const std::vector<unsigned char> pixels = maptesting::Window::get().pixels();
        const int x = int(screen.getX());
        const int y = int(screen.getY());
        EXPECT_TRUE(x >= 0 && x < maptesting::WIDTH && y >= 0 && y < maptesting::HEIGHT);
        // Three bytes per pixel, row after row: with a window W wide, x 10 and y 2 start at byte
        // (2 * W + 10) * 3.
        const std::size_t i = (std::size_t(y) * maptesting::WIDTH + std::size_t(x)) * 3;
        // As ints the channels print as numbers in a failure message; unsigned chars would print
        // as characters.
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::vector<Territory*> taken;
};

// One map with every kind of feature, each photographed from the default camera.
TEST_F(FeatureScreenshotTest, EveryKindOfFeatureOnTheMap) {
    makeScene();
    // No player's sight in this world: the fog of war would cover every feature.
    scene->getFogOfWarView().setVisible(false);
    for (const char* name : {"Forest", "Hills"}) {
        Territory* t = withFeature(name);
        ASSERT_NE(t, nullptr) << name;
        shoot(*t, std::string("Feature") + name);
    }

    Territory& small = place();
    found(small, 1);
    shoot(small, "FeatureCityPopulation1", 2);

    Territory& large = place();
    found(large, 10);
    shoot(large, "FeatureCityPopulation10Era0", 4);
    tarsune::world::Player& player = *world->getPlayerManager().getItems().front();
    for (tarsune::world::Technology* technology : world->getTechnologyManager().getAll()) {
        // One tier 1 technology is enough to bring the player to era 1, which the assertion below
        // confirms.
        if (technology->getTier() == 1) {
            player.completeResearch(*technology);
            break;
        }
    }
    ASSERT_EQ(player.getEra(), 1u);
    // Only the player has changed, not the territory; the message has the city's view refreshed
    // with the new era before the second picture.
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, &large);
    shoot(large, "FeatureCityPopulation10Era1", 4);

    struct Shot {
        std::vector<std::string> features;
        const char* name;
        // `shoot` passes 17 to the first frame and 1500 to each later one, so 5 frames advance the
        // scene by 17 + 4 * 1500 = 6017, which gives smoke time to build up.
        unsigned int frames;
    };
    for (const Shot& shot : {Shot{{"Plains", "Farm"}, "FeatureFarm", 2}, Shot{{"Hills", "Mine"}, "FeatureMine", 2},
                             Shot{{"Plains", "HotSprings"}, "FeatureHotSprings", 3},
                             Shot{{"Plains", "Pollution"}, "FeaturePollution", 5},
                             Shot{{"Sand", "TestBlackout"}, "FeatureBlackout", 3},
                             Shot{{"Plains", "Ruin"}, "FeatureConstruction", 2},
                             Shot{{"Plains", "CreditsBonus0"}, "FeatureCreditsBonus", 2},
                             Shot{{"Plains", "MoraleBonus0"}, "FeatureMoraleBonus", 2},
                             Shot{{"Plains", "ProductionBonus0"}, "FeatureProductionBonus", 2},
                             Shot{{"Plains", "ResearchBonus0"}, "FeatureResearchBonus", 2}}) {
        Territory& t = place();
        // The list replaces whatever the territory had, so the ground is named along with the
        // feature to be shown.
        setFeatures(t, shot.features);
        shoot(t, shot.name, shot.frames);
    }
    Territory& nest = place();
    found(nest, 2, "Hive");
    shoot(nest, "FeatureHive", 2);

    Territory* coast = withFeature("Coast");
    ASSERT_NE(coast, nullptr);
    shoot(*coast, "FeatureFish", 3);
    Territory* sea = find([](const Territory& t) { return t.hasFeature("Ocean"); });
    ASSERT_NE(sea, nullptr);
    setFeatures(*sea, {"Ocean", "SunkenRuin"});
    shoot(*sea, "FeatureSunkenRuin", 2);

    // Roads joining three territories in a row; the road's colour a quarter of the way between two centres.
    Territory& west = place();
    Territory& middle = west.getNeighbor(2);
    Territory& east = middle.getNeighbor(2);
    for (Territory* t : {&west, &middle, &east}) {
        // The same bare ground on all three, so that the two pictures differ by the road alone.
        setFeatures(*t, {"Sand"});
    }
    const Vector quarter = west.getPosition() + Vector(64.0f, 0.0f, 0.0f, 0.0f);
    // Roads are draped 1 above the ground, so the point is raised by 1 to lie on the road's
    // surface and not under it.
    const Vector point(quarter.getX(), quarter.getY(),
                       scene->getTopography().getHeightByPosition2D(quarter) + 1.0f, 1.0f);
    shoot(middle, "FeatureNoRoads", 1);
    const std::vector<int> bare = colourAt(point);
    for (Territory* t : {&west, &middle, &east}) {
        setFeatures(*t, {"Sand", "Road"});
    }
    // The loop above announced each territory before the next one had its road, so the western one
    // was built without a road to the middle. A second round, with all three roads in place, joins
    // them.
    for (Territory* t : {&west, &middle, &east}) {
        world->sendMessage(WorldMessage::TERRITORY_CHANGED, t);
    }
    shoot(middle, "FeatureRoads", 1);
    const std::vector<int> road = colourAt(point);
    // The differences of the three channels are added: changes of 15, 5 and 10 give 30 and still
    // fail.
    EXPECT_GT(std::abs(road[0] - bare[0]) + std::abs(road[1] - bare[1]) + std::abs(road[2] - bare[2]), 30)
        << road[0] << " " << road[1] << " " << road[2];
    // The dirt road is warm: more red than blue.
    EXPECT_GT(road[0], road[2] + 20);
}

} // namespace
