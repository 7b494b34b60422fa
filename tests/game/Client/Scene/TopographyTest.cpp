/*
 * Checks how Topography converts map positions to territory and heightfield coordinates, and how
 * stamping raises the ground. A territory spans 8 x 8 samples, and a sample v stands for the
 * height -128 + 256 v, so 0.5 lies at the water. The stamping tests first register constant stamp
 * and mask fields by name, then stamp an entry onto a territory and read back samples or heights.
 * The fixture is built anew for each test, so ground and stamps do not carry over, but the logger
 * is shared.
 */
#include "game/Client/Scene/Topography.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "game/Client/Scene/Heightfield.h"
#include "game/Client/Scene/HeightfieldManager.h"
#include "game/World/World.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::Heightfield;
using tarsune::client::scene::Topography;

// A topography over an empty world, with constant stamps of our choosing and
// a world heightfield of 8 x 6 territories.
class TopographyTest : public ::testing::Test {
protected:
    TopographyTest() : language("language"), world(language, false), topography(world, stamps) {
        topography.getHeightfield().setDimension(Vector(64, 48), 0.0f);
    }

    // The tests look stamps up by this name through entry(), so a field must be added before the
    // stamp call that uses it. The pointer is handed to the manager and the fixture keeps none.
    void addConstant(const std::string& name, float width, float value) {
        auto* field = new Heightfield(name, "");
        field->setDimension(Vector(width, width), value);
        stamps.set(field);
    }

    // Builds the entry from a property tree laid out like a parsed XML element, with its
    // attributes under <xmlattr>. The tests pass min equal to max, so a constant stamp of 1 gives
    // exactly that value. Whoever leaves the mask at its default has to add a field named "Masks".
    static tarsune::world::Feature::Heightfield entry(const std::string& name, float min, float max,
                                                      const std::string& mask = "Masks") {
        boost::property_tree::ptree element;
        element.put("<xmlattr>.name", name);
        element.put("<xmlattr>.min", min);
        element.put("<xmlattr>.max", max);
        element.put("<xmlattr>.maskName", mask);
        return tarsune::world::Feature::Heightfield(element);
    }

    // The samples at or above the value.
    unsigned int countAtLeast(float value) const {
        unsigned int count = 0;
        for (float v : topography.getHeightfield().getValues()) {
            // The small tolerance keeps a sample that rounding left just under the value in the
            // count.
            count += v >= value - 1e-6f ? 1 : 0;
        }
        return count;
    }

    // The order matters: members are constructed as declared, and the world takes the language,
    // the topography the world and the stamps.
    orvek::core::LanguageManager language;
    tarsune::world::World world;
    tarsune::client::scene::HeightfieldManager stamps;
    Topography topography;
};

TEST_F(TopographyTest, TheConstantsTieTheTerrainGridToTheTerritories) {
    EXPECT_FLOAT_EQ(Topography::CELL_WIDTH, 32.0f);
    EXPECT_FLOAT_EQ(Topography::CELL_HEIGHT, 27.75f);
    EXPECT_FLOAT_EQ(Topography::BASE, -128.0f);
    EXPECT_NEAR(Topography::GRID_BASE, 25.6f, 1e-4f);
    EXPECT_FLOAT_EQ(Topography::WATER, 0.0f);
}

TEST_F(TopographyTest, TerritoryCoordinatesFollowTheShiftedRows) {
    struct Case {
        Vector position;
        Vector expected;
    };
    // Centres lie 256 apart in a row and rows 222 apart, with odd rows shifted right by 128:
    // (1024, 333) is in row 1, and (1024 - 128) / 256 = 3.5 gives column 3. The origin is nearer
    // to the centre (0, -111) of (-1, -1) than to (128, 111), and the result is not wrapped onto
    // the map.
    const Case cases[] = {
        {Vector(896, 555), Vector(3, 2)},  {Vector(1024, 333), Vector(3, 1)}, {Vector(0, 0), Vector(-1, -1)},
        {Vector(128, 111), Vector(0, 0)},  {Vector(250, 111), Vector(0, 0)},  {Vector(260, 111), Vector(1, 0)},
        {Vector(130, 333), Vector(0, 1)},  {Vector(120, 333), Vector(-1, 1)},
    };
    for (const Case& c : cases) {
        const Vector got = Topography::getTerritoryCoordinatesByPosition(c.position);
        EXPECT_EQ(got.getX(), c.expected.getX()) << c.position.getX() << ", " << c.position.getY();
        EXPECT_EQ(got.getY(), c.expected.getY()) << c.position.getX() << ", " << c.position.getY();
    }
}

TEST_F(TopographyTest, HeightfieldCoordinatesAndMapPositionsAreInverse) {
    const Vector position(517.0f, 300.5f);
    const Vector coordinates = Topography::getHeightfieldCoordinatesByPosition2D(position);
    // The half is there because samples sit at the middle of their cells: sample 0 is at x = 16.
    EXPECT_NEAR(coordinates.getX(), 517.0f / 32.0f - 0.5f, 1e-5f);
    const Vector back = Topography::getFlatPositionByHeightfieldCoordinates(coordinates);
    EXPECT_NEAR(back.getX(), 517.0f, 1e-3f);
    EXPECT_NEAR(back.getY(), 300.5f, 1e-3f);
}

TEST_F(TopographyTest, WithoutGroundEveryHeightIsTheBaseAndClampedHeightsStayAtTheWater) {
    EXPECT_FLOAT_EQ(topography.getHeightByPosition2D(Vector(700, 400)), -128.0f);
    EXPECT_FLOAT_EQ(topography.getClampedHeightByPosition2D(Vector(700, 400)), 0.0f);
    EXPECT_FLOAT_EQ(topography.getClampedPositionByPosition(Vector(5, 6, 99)).getZ(), 0.0f);
}

TEST_F(TopographyTest, OneEntryRaisesABlockOfSeventeenSquaredSamples) {
    addConstant("Flat", 32, 1.0f);
    addConstant("Masks", 64, 1.0f);
    topography.stamp(Vector(3, 2), entry("Flat", 0.7f, 0.7f));
    EXPECT_EQ(countAtLeast(0.7f), 17u * 17u);
    // The territory's own cells and the border of four around them.
    EXPECT_FLOAT_EQ(topography.getHeightfield().getValue(Vector(24 - 4, 16 - 4)), 0.7f);
    // The block runs from 4 before the first own sample to 12 after it, both included, which makes
    // 17; offset 13 is the first one untouched.
    EXPECT_FLOAT_EQ(topography.getHeightfield().getValue(Vector(24 + 12, 16 + 12)), 0.7f);
    EXPECT_FLOAT_EQ(topography.getHeightfield().getValue(Vector(24 + 13, 16)), 0.0f);
    // -128 + 256 * 0.7 = 51.2.
    EXPECT_NEAR(topography.getHeightByHeightfieldCoordinates(Vector(27, 19)), 51.2f, 1e-3f);
}

TEST_F(TopographyTest, AZeroMaskLeavesTheGroundAsItWas) {
    addConstant("Flat", 32, 1.0f);
    addConstant("Closed", 64, 0.0f);
    topography.stamp(Vector(3, 2), entry("Flat", 0.7f, 0.7f, "Closed"));
    EXPECT_EQ(countAtLeast(0.01f), 0u);
}

TEST_F(TopographyTest, OverlappingStampsKeepTheHigherInEitherOrder) {
    addConstant("Flat", 32, 1.0f);
    addConstant("Masks", 64, 1.0f);
    for (bool lowFirst : {true, false}) {
        // Without this reset the second pass would find 0.8 already in the overlap and prove
        // nothing about its own order.
        topography.getHeightfield().setDimension(Vector(64, 48), 0.0f);
        const float first = lowFirst ? 0.6f : 0.8f;
        const float second = lowFirst ? 0.8f : 0.6f;
        topography.stamp(Vector(2, 2), entry("Flat", first, first));
        topography.stamp(Vector(3, 2), entry("Flat", second, second));
        // Column 24 to 28 lies under both territories' blocks.
        EXPECT_FLOAT_EQ(topography.getHeightfield().getValue(Vector(25, 18)), 0.8f) << lowFirst;
        // Column 14 is only in the first block, 12 to 28, as the second starts at 20.
        EXPECT_FLOAT_EQ(topography.getHeightfield().getValue(Vector(14, 18)), first) << lowFirst;
    }
}

TEST_F(TopographyTest, StampsOfTheEdgeTerritoriesSpillAcrossTheSeams) {
    addConstant("Flat", 32, 1.0f);
    addConstant("Masks", 64, 1.0f);
    topography.stamp(Vector(0, 0), entry("Flat", 0.7f, 0.7f));
    // The block starts at -4 on both axes, so column -2 wraps to 62 of 64 and row -1 to 47 of 48.
    // Column 59 would be -5, just outside.
    EXPECT_FLOAT_EQ(topography.getHeightfield().getValue(Vector(62, 47)), 0.7f);
    EXPECT_FLOAT_EQ(topography.getHeightfield().getValue(Vector(59, 0)), 0.0f);
}

TEST_F(TopographyTest, AMissingOrEmptyStampIsSkippedWithAWarning) {
    const bool before = orvek::core::logger.isPrintWarnings();
    orvek::core::logger.setPrintWarnings(false);
    addConstant("Masks", 64, 1.0f);
    // This field is registered but never given a dimension, so the lookup finds it and the warning
    // differs from that of an unknown name.
    stamps.set(new Heightfield("Broken", ""));
    topography.stamp(Vector(1, 1), entry("Nowhere", 0.7f, 0.7f));
    EXPECT_NE(orvek::core::logger.getLastMessage().find("\"Nowhere\""), std::string::npos);
    topography.stamp(Vector(1, 1), entry("Broken", 0.7f, 0.7f));
    EXPECT_NE(orvek::core::logger.getLastMessage().find("did not load"), std::string::npos);
    // The logger outlives the test, so its setting is put back; the checks above are EXPECTs,
    // which let a failing run get here too.
    orvek::core::logger.setPrintWarnings(before);
    EXPECT_EQ(countAtLeast(0.01f), 0u);
}

TEST_F(TopographyTest, ClampedHeightsNeverGoBelowTheWater) {
    addConstant("Flat", 32, 1.0f);
    addConstant("Masks", 64, 1.0f);
    // Value 0.34375 stands for the height -40.
    topography.stamp(Vector(3, 2), entry("Flat", 0.34375f, 0.34375f));
    // Row 2 is even, so no shift is added. The centre falls between samples 27 and 28 across and
    // 19 and 20 down, which lie inside the block, so interpolating keeps the constant height.
    const Vector centre(3 * 256 + 128, 2 * 222 + 111);
    EXPECT_NEAR(topography.getHeightByPosition2D(centre), -40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(topography.getClampedHeightByPosition2D(centre), 0.0f);
}

} // namespace
