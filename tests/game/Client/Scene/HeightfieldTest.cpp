/*
 * Checks a height field's reading, writing and derived data on grids small enough to work out by
 * hand. Most cases fill a field in memory through setDimension and setValue, run one operation and
 * read the outcome through the samplers or the raw value list. The image cases first write a tiny
 * PNG below the system's temporary folder and load the field from it, so they need a writable
 * disk. The last case goes through the manager, which finds the images of a folder and keys them
 * by path.
 */
#include "game/Client/Scene/Heightfield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/Core/Logger.h"
#include "engine/Video/PNG.h"
#include "game/Client/Scene/HeightfieldManager.h"

namespace {

using orvek::core::Vector;
using tarsune::client::scene::Heightfield;

// A field of the size whose sample (x, y) is x + 10 y, scaled into 0 to 1.
Heightfield ramp(float width, float height) {
    Heightfield field("", "");
    field.setDimension(Vector(width, height), 0.0f);
    for (float y = 0; y < height; ++y) {
        for (float x = 0; x < width; ++x) {
            // Sample (3, 2) gets (3 + 20) / 100 = 0.23. Samples stay distinct up to a width of 10,
            // and the 5 by 4 field tops out at 0.34, well below the clamp at 1.
            field.setValue(Vector(x, y), (x + 10.0f * y) / 100.0f);
        }
    }
    return field;
}

std::filesystem::path temporaryFile(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / "tarsune-heightfield-test";
    std::filesystem::create_directories(folder);
    return folder / name;
}

class QuietWarnings {
public:
    // The logger is shared by the whole program, so its setting is remembered and put back by the
    // destructor, also when a failed ASSERT leaves the test early.
    QuietWarnings() : before(orvek::core::logger.isPrintWarnings()) { orvek::core::logger.setPrintWarnings(false); }
    ~QuietWarnings() { orvek::core::logger.setPrintWarnings(before); }

private:
    bool before;
};

TEST(HeightfieldTest, SampleReadsRoundHalvesAwayFromZeroAndWrapBothWays) {
    const Heightfield field = ramp(5, 4);
    struct Case {
        Vector at;
        float column;
        float row;
    };
    // The field is 5 wide and 4 high. Column -0.5 rounds to -1 and wraps to 4, row 3.5 rounds to 4
    // and wraps to 0, and (12, -5) becomes 12 - 10 = 2 and -5 + 8 = 3.
    const Case cases[] = {
        {Vector(-1, 0), 4, 0}, {Vector(5, 4), 0, 0},   {Vector(2.5f, 0), 3, 0}, {Vector(-0.5f, 0), 4, 0},
        {Vector(1.4f, 2.6f), 1, 3}, {Vector(12, -5), 2, 3}, {Vector(0, 3.5f), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(field.getValue(c.at), (c.column + 10.0f * c.row) / 100.0f)
            << "at (" << c.at.getX() << ", " << c.at.getY() << ")";
    }
}

TEST(HeightfieldTest, WritesTruncateAndClamp) {
    Heightfield field("", "");
    field.setDimension(Vector(4, 2), 0.5f);
    // A write drops the fraction, so 1.7 lands in column 1 and column 2 keeps its 0.5; a read at
    // 1.7 would round to column 2.
    field.setValue(Vector(1.7f, 0), 0.25f);
    EXPECT_FLOAT_EQ(field.getValues()[1], 0.25f);
    EXPECT_FLOAT_EQ(field.getValues()[2], 0.5f);
    field.setValue(Vector(0, 0), 1.5f);
    field.setValue(Vector(0, 1), -0.2f);
    EXPECT_FLOAT_EQ(field.getValue(Vector(0, 0)), 1.0f);
    EXPECT_FLOAT_EQ(field.getValue(Vector(0, 1)), 0.0f);
    field.setValue(Vector(3, 1), 0.3f);
    // 0.3 * 4 = 1.2, so scaling a single sample has to clamp as well.
    field.scaleValue(Vector(3, 1), 4.0f);
    EXPECT_FLOAT_EQ(field.getValue(Vector(3, 1)), 1.0f);
    // The index truncates like a write: row 1 * width 4 + column 2 = 6.
    EXPECT_EQ(field.getIndex(Vector(2.9f, 1.0f)), 6u);
}

TEST(HeightfieldTest, ScaleValuesRoundsEveryValueToZeroOrOne) {
    Heightfield field("", "");
    field.setDimension(Vector(2, 1), 0.0f);
    field.setValue(Vector(0, 0), 0.3f);
    field.setValue(Vector(1, 0), 0.6f);
    // A factor of 1 leaves the products as they were, so the 0 and the 1 come from the rounding
    // alone.
    field.scaleValues(1.0f);
    EXPECT_EQ(field.getValues(), (std::vector<float>{0.0f, 1.0f}));
}

TEST(HeightfieldTest, InterpolationBlendsBilinearlyAndAcrossTheSeam) {
    const Heightfield field = ramp(4, 4);
    EXPECT_FLOAT_EQ(field.getInterpolatedValue(Vector(1, 2)), field.getValue(Vector(1, 2)));
    // The ramp is linear, so the mean of the four neighbours, 0.21, 0.22, 0.31 and 0.32, equals
    // the ramp's own formula there, 0.265.
    EXPECT_NEAR(field.getInterpolatedValue(Vector(1.5f, 2.5f)), (1.5f + 25.0f) / 100.0f, 1e-6f);
    // Past the last column the blend partner is column 0: (0.13 + 0.10) / 2 = 0.115.
    EXPECT_NEAR(field.getInterpolatedValue(Vector(3.5f, 1)), (field.getValue(Vector(3, 1)) + field.getValue(Vector(0, 1))) / 2,
                1e-6f);
}

TEST(HeightfieldTest, AFlatFieldHasUpwardNormalsTangentsAlongXAndNoSlope) {
    Heightfield field("", "");
    field.setDimension(Vector(6, 5), 0.4f);
    field.calculateNormals(9.0f);
    field.calculateTangents();
    field.calculateSlopes(9.0f);
    for (float y = 0; y < 5; ++y) {
        for (float x = 0; x < 6; ++x) {
            const Vector n = field.getNormal(Vector(x, y));
            const Vector t = field.getTangent(Vector(x, y));
            EXPECT_NEAR(n.getX(), 0.0f, 1e-6f);
            EXPECT_NEAR(n.getY(), 0.0f, 1e-6f);
            EXPECT_NEAR(n.getZ(), 1.0f, 1e-6f);
            EXPECT_NEAR(t.getX(), 1.0f, 1e-6f);
            EXPECT_NEAR(t.getY(), 0.0f, 1e-6f);
            EXPECT_FLOAT_EQ(field.getSlope(Vector(x, y)), 0.0f);
        }
    }
}

TEST(HeightfieldTest, ARisingFieldTiltsItsNormalsDownhillAndHasSlope) {
    Heightfield field("", "");
    field.setDimension(Vector(8, 8), 0.0f);
    for (float y = 0; y < 8; ++y) {
        // Columns 2 to 5 rise from 0.1 to 0.4 and the others stay 0, which keeps the drops away
        // from column 3, where the checks look.
        for (float x = 2; x < 6; ++x) {
            field.setValue(Vector(x, y), (x - 1) * 0.1f);
        }
    }
    field.calculateNormals(10.0f);
    field.calculateSlopes(10.0f);
    const Vector n = field.getNormal(Vector(3, 4));
    EXPECT_LT(n.getX(), -0.5f);
    EXPECT_NEAR(n.getY(), 0.0f, 1e-5f);
    // Column 3 lies between 0.1 and 0.3. The slope is that whole difference times the factor 10,
    // about 2, not halved for the two columns it spans.
    EXPECT_NEAR(field.getSlope(Vector(3, 4)), (0.3f - 0.1f) * 10.0f, 1e-5f);
}

TEST(HeightfieldTest, SmoothSpreadsASinglePeakByTheKernel) {
    Heightfield field("", "");
    field.setDimension(Vector(5, 5), 0.0f);
    field.setValue(Vector(2, 2), 1.0f);
    field.smooth();
    // The weights 1/4, 1/8 and 1/16 add up to 0.25 + 4 * 0.125 + 4 * 0.0625 = 1, so the total
    // height is kept. Blending in neighbours that were already smoothed would shift these values.
    EXPECT_FLOAT_EQ(field.getValue(Vector(2, 2)), 0.25f);
    for (const Vector& edge : {Vector(1, 2), Vector(3, 2), Vector(2, 1), Vector(2, 3)}) {
        EXPECT_FLOAT_EQ(field.getValue(edge), 0.125f);
    }
    for (const Vector& corner : {Vector(1, 1), Vector(3, 3), Vector(1, 3), Vector(3, 1)}) {
        EXPECT_FLOAT_EQ(field.getValue(corner), 0.0625f);
    }
}

TEST(HeightfieldTest, NormalizeStretchesTheRangeAndLeavesAConstantFieldAlone) {
    Heightfield field("", "");
    field.setDimension(Vector(3, 1), 0.0f);
    field.setValue(Vector(0, 0), 0.25f);
    field.setValue(Vector(1, 0), 0.5f);
    field.setValue(Vector(2, 0), 0.75f);
    field.normalize();
    EXPECT_NEAR(field.getValues()[1], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(field.getValues()[2], 1.0f);
    // 0.5 * 255 = 127.5 gives 128, so the conversion to bytes rounds instead of truncating.
    EXPECT_EQ(field.getValuesInUnsignedBytes(), (std::vector<unsigned char>{0, 128, 255}));

    Heightfield constant("", "");
    // Minimum and maximum are equal here, so there is no range to divide by.
    constant.setDimension(Vector(2, 2), 0.7f);
    constant.normalize();
    for (float value : constant.getValues()) {
        EXPECT_FLOAT_EQ(value, 0.7f);
    }
}

TEST(HeightfieldTest, AGreyImageLoadsUprightInXAndFlippedInY) {
    const auto path = temporaryFile("two.png");
    ASSERT_TRUE(orvek::video::PNG::write(path.string(), {255, 0, 0, 0}, Vector(2, 2), 8));
    Heightfield field("two", path.string());
    EXPECT_EQ(field.getDimension().getX(), 2.0f);
    // The 255 was the first byte written, yet it is read in row 1: the rows are turned over, the
    // columns are not.
    EXPECT_FLOAT_EQ(field.getValue(Vector(0, 1)), 1.0f);
    EXPECT_FLOAT_EQ(field.getValue(Vector(0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(field.getValue(Vector(1, 1)), 0.0f);
}

TEST(HeightfieldTest, AnRgbImageGivesItsRedChannel) {
    const auto path = temporaryFile("rgb.png");
    ASSERT_TRUE(orvek::video::PNG::write(path.string(), {51, 200, 200, 102, 0, 0}, Vector(2, 1), 24));
    Heightfield field("rgb", path.string());
    EXPECT_FLOAT_EQ(field.getValue(Vector(0, 0)), 0.2f);
    EXPECT_FLOAT_EQ(field.getValue(Vector(1, 0)), 0.4f);
}

TEST(HeightfieldTest, AFailedLoadWarnsAndLeavesTheFieldEmptyWithItsName) {
    QuietWarnings quiet;
    const auto path = temporaryFile("good.png");
    ASSERT_TRUE(orvek::video::PNG::write(path.string(), {10, 20, 30, 40}, Vector(2, 2), 8));
    // A good image fills the field first, so the later failure has to clear old heights and not
    // just leave a new field blank.
    Heightfield field("Hills", path.string());
    ASSERT_FALSE(field.isEmpty());
    std::filesystem::remove(path);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before load reads it.
    std::ofstream(path) << "not an image";
    field.load();
    EXPECT_TRUE(field.isEmpty());
    EXPECT_EQ(field.getDimension().getX(), 0.0f);
    EXPECT_EQ(field.getName(), "Hills");
    EXPECT_EQ(orvek::core::logger.getLastMessage().find("Could not load heightfield \"Hills\" from file \"") !=
                  std::string::npos,
              true)
        << orvek::core::logger.getLastMessage();
    // An empty field is never sampled out of range.
    EXPECT_FLOAT_EQ(field.getValue(Vector(3, 3)), 0.0f);
}

TEST(HeightfieldTest, TheManagerReadsPngFilesByTheirPathWithoutExtension) {
    const auto folder = std::filesystem::temp_directory_path() / "tarsune-heightfield-manager" / "Stamps";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(orvek::video::PNG::write((folder / "Ridge.png").string(), {0, 128, 255, 64}, Vector(2, 2), 8));
    std::ofstream(folder / "notes.txt") << "ignored";
    tarsune::client::scene::HeightfieldManager manager;
    manager.setFromDirectory(folder.parent_path().string() + "/", 1);
    ASSERT_NE(manager.contains("Stamps/Ridge"), nullptr);
    EXPECT_EQ(manager.contains("Stamps/notes"), nullptr);
    EXPECT_FLOAT_EQ(manager.get("Stamps/Ridge").getValue(Vector(1, 1)), 128.0f / 255.0f);
}

} // namespace
