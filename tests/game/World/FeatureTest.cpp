/*
 * Checks how map features are read from XML and how their render records are merged. The first
 * fixture writes feature files and tests defaults, attributes, error messages, the occurrence by
 * latitude and the choice of building tier. The second builds ground, vegetation, rock, road,
 * building and model records straight from parsed elements, then applies them with modify() to an
 * empty record that collects the result. The last test loads the game's own data and confirms that
 * the features named in code exist, have their texts and offer rewards that can be found.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/City.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/TechnologyManager.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::Feature;
using ::testing::HasSubstr;

// Fixture for features that are read from a file in the test's data folder, with the language
// object supplying their texts.
class FeatureTest : public tarsune::testing::WorldFolderTest {
protected:
    // writeGame() takes a path below the World folder, while the constructor needs the full path;
    // both have to lead to the same file. The name also selects the texts, such as
    // "Features/WoodStats".
    std::unique_ptr<Feature> make(const std::string& name, const std::string& text) {
        writeGame("Features/" + name + ".xml", text);
        return std::make_unique<Feature>(*language, name, (gameData() / "World" / "Features" / (name + ".xml")).string());
    }

    // Builds a feature named "Bad" and returns the message of its exception, or a fallback that
    // matches no expected part. Each call overwrites the same file.
    std::string failure(const std::string& text) {
        try {
            make("Bad", text);
        } catch (const orvek::core::Exception& error) {
            return error.what();
        }
        return "no exception";
    }
};

// The type is the one attribute given here, and it cannot be left out: LoadErrors shows that
// <feature/> is refused.
TEST_F(FeatureTest, BareFileTakesTheDefaults) {
    const auto feature = make("Rock", "<feature type=\"Terrain\"/>");
    EXPECT_EQ(feature->getType(), Feature::TERRAIN);
    // Without a priority in the file, the type's own code is used, which is 2 for Terrain.
    EXPECT_EQ(feature->getDisplayPriority(), Feature::TERRAIN);
    EXPECT_EQ(feature->getAmbientSound(), "Ambient/Default");
    EXPECT_EQ(feature->getImage(), "Reports/ResearchComplete/Feature");
    EXPECT_DOUBLE_EQ(feature->getLatitudePeak(), 0.5);
    EXPECT_DOUBLE_EQ(feature->getLatitudeRange(), 1.0);
    EXPECT_DOUBLE_EQ(feature->getOccurrenceModifier(), 1.0);
    EXPECT_EQ(feature->getUpdateRadius(), 0u);
    EXPECT_FALSE(feature->isNative());
    EXPECT_FALSE(feature->isObstructingSight());
    // Render records are null when the file lacks their element, so callers have to test the
    // pointer. Attributes and rewards always exist here and are merely empty.
    EXPECT_EQ(feature->getBuildings(), nullptr);
    EXPECT_EQ(feature->getGround(), nullptr);
    EXPECT_EQ(feature->getModel(), nullptr);
    EXPECT_EQ(feature->getRoads(), nullptr);
    EXPECT_EQ(feature->getRocks(), nullptr);
    EXPECT_EQ(feature->getVegetation(), nullptr);
    EXPECT_EQ(feature->getAttributes().contains("Anything"), nullptr);
    EXPECT_TRUE(feature->getRewards().isEmpty());
    // A feature without a stats text gives an empty string, not an exception.
    EXPECT_EQ(feature->getStats(nullptr, nullptr), "");
}

TEST_F(FeatureTest, AttributesFlagsAndCommonPart) {
    language->set("Features/WoodStats", "Slow going");
    // Both "true" and "1" switch a flag on. The children of <attributes> are read by their name
    // attribute whatever their tag is, so <x name="Dense"/> counts. An empty <modifiers/> is a
    // known tag and passes.
    const auto feature = make("Wood",
                              "<feature type=\"Vegetation\" ambientSound=\"Ambient/Forest\" obstructsSight=\"true\" "
                              "native=\"1\" updateRadius=\"2\" image=\"Pic\" tier=\"1\" cost=\"4\">"
                              "<attributes><attribute name=\"Old\"/></attributes>"
                              "<attributes><x name=\"Dense\"/><y name=\"Dark\"/></attributes>"
                              "<ground primaryMaterial=\"A\"/><ground primaryMaterial=\"B\"/>"
                              "<modifiers/></feature>");
    EXPECT_EQ(feature->getAmbientSound(), "Ambient/Forest");
    EXPECT_TRUE(feature->isObstructingSight());
    EXPECT_TRUE(feature->isNative());
    EXPECT_EQ(feature->getUpdateRadius(), 2u);
    EXPECT_EQ(feature->getImage(), "Pic");
    EXPECT_EQ(feature->getTier(), 1u);
    EXPECT_DOUBLE_EQ(feature->getCost(nullptr, nullptr), 4.0);
    // The later element replaces the earlier one.
    EXPECT_EQ(feature->getAttributes().contains("Old"), nullptr);
    EXPECT_NE(feature->getAttributes().contains("Dense"), nullptr);
    EXPECT_NE(feature->getAttributes().contains("Dark"), nullptr);
    ASSERT_NE(feature->getGround(), nullptr);
    // A second <ground> replaces the first as a whole within one file. Adding records together
    // happens only between features, through modify().
    EXPECT_EQ(feature->getGround()->getPrimaryMaterial(), "B");
    EXPECT_EQ(feature->getStats(nullptr, nullptr), "Slow going");
}

TEST_F(FeatureTest, LoadErrors) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Type names are case-sensitive, so "terrain" fails where "Terrain" loads. Boost's property
    // tree presents attributes as a child called "<xmlattr>", which is why an attribute on
    // <rewards> or <era> is reported as an invalid tag. Mesh and material patterns are tried at
    // load: "House%" is malformed and "Decal%2%" asks for a second value. Blocks must be nested as
    // blocks, era, tier, block, and the message names the first tag out of place.
    const Case cases[] = {
        {"<feature type=\"terrain\"/>", "Invalid feature type: \"terrain\"."},
        {"<feature/>", "No such node"},
        {"<other type=\"Terrain\"/>", "No such node"},
        {"<feature type=\"Terrain\"><bogus/></feature>", "Invalid tag: \"bogus\"."},
        {"<feature type=\"Terrain\"><model type=\"Tree\"/></feature>", "Invalid model type \"Tree\"."},
        {"<feature type=\"Terrain\"><roads/></feature>", "No such node"},
        {"<feature type=\"Terrain\"><rewards><gold/></rewards></feature>", "Invalid tag: \"gold\"."},
        {"<feature type=\"Terrain\"><rewards x=\"1\"><credits/></rewards></feature>", "Invalid tag: \"<xmlattr>\"."},
        {"<feature type=\"Terrain\"><ground><heightfields><heightfield name=\"H\" max=\"1\"/></heightfields>"
         "</ground></feature>",
         "No such node"},
        {"<feature type=\"Terrain\"><buildings material=\"M\" mesh=\"House%\"/></feature>",
         "Invalid format in \"mesh\": \"House%\"."},
        {"<feature type=\"Terrain\"><buildings material=\"M\" groundMaterial=\"Decal%2%\"/></feature>",
         "Invalid format in \"groundMaterial\""},
        {"<feature type=\"Terrain\"><buildings><era/></buildings></feature>", "Invalid tag: \"era\"."},
        {"<feature type=\"Terrain\"><buildings><blocks><tier/></blocks></buildings></feature>",
         "Invalid tag: \"tier\"."},
        {"<feature type=\"Terrain\"><buildings><blocks><era><block mesh=\"a\"/></era></blocks></buildings></feature>",
         "Invalid tag: \"block\"."},
        {"<feature type=\"Terrain\"><buildings><blocks><era x=\"1\"/></blocks></buildings></feature>",
         "Invalid tag: \"<xmlattr>\"."},
    };
    for (const Case& c : cases) {
        const std::string message = failure(c.text);
        EXPECT_THAT(message, HasSubstr(c.message)) << c.text;
        EXPECT_THAT(message, HasSubstr("virtual void tarsune::world::Feature::load()")) << c.text;
    }
    // A fault inside a nested record also names that record's constructor, so the message tells
    // which part of the file was being read.
    EXPECT_THAT(failure("<feature type=\"Terrain\"><buildings><bad/></buildings></feature>"),
                HasSubstr("tarsune::world::Feature::Buildings::Buildings(const boost::property_tree::ptree&): Error: "
                          "Invalid tag: \"bad\"."));
}

// The factor falls in a straight line with the distance from the peak: modifier * (1 - |latitude -
// peak| / range), held between 0 and the full modifier. For the narrow feature, latitude 0.4 gives
// 2 * (1 - 0.2 / 0.4) = 1, and at 0.6 it has reached 0.
TEST_F(FeatureTest, OccurrenceByLatitude) {
    const auto narrow =
        make("Narrow", "<feature type=\"Ecoregion\" latitudePeak=\"0.2\" latitudeRange=\"0.4\" occurrenceModifier=\"2\"/>");
    const auto plain = make("Plain", "<feature type=\"Ecoregion\"/>");
    // With a range of 0 the quotient has no usable value, so this case stands apart: the full
    // modifier exactly at the peak and 0 anywhere else, even at 0.31.
    const auto point = make("Point", "<feature type=\"Ecoregion\" latitudePeak=\"0.3\" latitudeRange=\"0\" occurrenceModifier=\"3\"/>");
    // A negative range turns the falling term into a rising one, clamped to
    // the full factor everywhere.
    const auto everywhere =
        make("Everywhere", "<feature type=\"Ecoregion\" latitudePeak=\"0.2\" latitudeRange=\"-0.4\" occurrenceModifier=\"2\"/>");
    struct Case {
        // Points into the unique_ptrs above, which have to outlive the table.
        const Feature* feature;
        double latitude;
        double expected;
    };
    const Case cases[] = {
        {narrow.get(), 0.2, 2.0}, {narrow.get(), 0.4, 1.0}, {narrow.get(), 0.0, 1.0}, {narrow.get(), 0.6, 0.0},
        {narrow.get(), 1.0, 0.0}, {plain.get(), 0.5, 1.0},  {plain.get(), 0.0, 0.5},  {plain.get(), 1.0, 0.5},
        {point.get(), 0.3, 3.0},  {point.get(), 0.31, 0.0}, {point.get(), 0.0, 0.0},
        {everywhere.get(), 0.2, 2.0}, {everywhere.get(), 0.6, 2.0}, {everywhere.get(), 1.0, 2.0},
    };
    for (const Case& c : cases) {
        // The tolerance is needed because fractions such as 0.2 and 0.4 have no exact binary form.
        EXPECT_NEAR(c.feature->getOccurrenceModifier(c.latitude), c.expected, 1e-9)
            << c.feature->getName() << " at " << c.latitude;
    }
}

TEST_F(FeatureTest, TypeNames) {
    const std::vector<std::pair<std::string, unsigned int>> names = {
        {"None", 0},         {"Ecoregion", 1}, {"Terrain", 2}, {"Vegetation", 3}, {"ResourceBonus", 4},
        {"Modification", 5}, {"Road", 6},      {"City", 7},    {"Effect", 8},     {"WaterModification", 9}};
    for (const auto& [name, code] : names) {
        EXPECT_EQ(Feature::getTypeFromTypeName(name), code) << name;
    }
    // A name that is merely close to "Road" throws and does not fall back to None.
    EXPECT_THROW(Feature::getTypeFromTypeName("Roads"), orvek::core::Exception);
}

// A record with N tiers has the indices 0 to N - 1, and a higher tier is cut to the last one: with
// three tiers, city tier 5 becomes 2 while 1 stays 1. A count of 0 means no limit. The active tier
// follows the same rule when it is set.
TEST_F(FeatureTest, BuildingsTiers) {
    Feature::Buildings three(tarsune::testing::parseElement("<buildings material=\"M\" tiers=\"3\"/>"));
    Feature::Buildings unbounded(tarsune::testing::parseElement("<buildings material=\"M\" tiers=\"0\"/>"));
    tarsune::world::City city(*world);
    city.setTier(5);
    EXPECT_EQ(three.getTier(city), 2u);
    EXPECT_EQ(three.getTierFormatted("Tier%1%", city), "Tier2");
    EXPECT_EQ(unbounded.getTier(city), 5u);
    city.setTier(1);
    EXPECT_EQ(three.getTier(city), 1u);
    three.setActiveTier(7);
    EXPECT_EQ(three.getActiveTier(), 2u);
    three.setActiveTier(1);
    EXPECT_EQ(three.getActiveTier(), 1u);
    unbounded.setActiveTier(7);
    EXPECT_EQ(unbounded.getActiveTier(), 7u);
}

// Render records read straight from their elements.
class FeatureRenderDataTest : public ::testing::Test {
protected:
    // Returned by value, so in most tests the tree is a temporary that is gone once the record is
    // built. A record therefore has to copy what it keeps.
    static boost::property_tree::ptree element(const std::string& text) {
        return tarsune::testing::parseElement(text);
    }
};

TEST_F(FeatureRenderDataTest, BuildingsRecord) {
    const Feature::Buildings bare(element("<buildings material=\"M\"/>"));
    EXPECT_EQ(bare.getDepthMaterial(), "SimpleModelDepth");
    EXPECT_EQ(bare.getMesh(), "");
    EXPECT_EQ(bare.getGroundMaterial(), "");
    EXPECT_EQ(bare.getTiers(), 3u);
    EXPECT_FLOAT_EQ(bare.getVariations().getX(), 1.0f);
    EXPECT_FLOAT_EQ(bare.getVariations().getY(), 1.0f);
    EXPECT_TRUE(bare.getBlocks().empty());
    // A material alone does not make buildings exist; the record below, with a mesh and blocks,
    // does.
    EXPECT_FALSE(bare.exists());

    // Blocks are indexed by era, then tier, and each entry lists mesh names. The first era has two
    // tiers, and the second is empty but keeps its place, so later eras would not shift. The extra
    // attribute on a block is ignored.
    const Feature::Buildings city(element(
        "<buildings material=\"M\" mesh=\"City%1%\" variations=\"3 2\"><blocks>"
        "<era><tier><block mesh=\"a\"/></tier><tier><block mesh=\"b\"/><block mesh=\"c\" other=\"x\"/></tier></era>"
        "<era/></blocks></buildings>"));
    EXPECT_TRUE(city.exists());
    // The sizes are asserted because the lines below index into the lists, which would be
    // undefined if they were shorter.
    ASSERT_EQ(city.getBlocks().size(), 2u);
    ASSERT_EQ(city.getBlocks()[0].size(), 2u);
    EXPECT_EQ(city.getBlocks()[0][0], std::vector<std::string>({"a"}));
    EXPECT_EQ(city.getBlocks()[0][1], std::vector<std::string>({"b", "c"}));
    EXPECT_TRUE(city.getBlocks()[1].empty());

    struct Case {
        float x;
        float y;
        unsigned int variation;
    };
    // With variations "3 2" the pattern repeats every 3 columns and 2 rows: x mod 3 + 3 * (y mod
    // 2). Position (4, 5) gives 1 + 3 * 1 = 4, and (5, 1) gives 2 + 3 = 5, the highest of the six.
    for (const Case& c : {Case{4, 5, 4}, Case{0, 0, 0}, Case{2, 0, 2}, Case{3, 1, 3}, Case{5, 1, 5}}) {
        EXPECT_EQ(city.getVariation(orvek::core::Vector(c.x, c.y)), c.variation) << c.x << "," << c.y;
    }
    EXPECT_EQ(city.getVariationFormatted(city.getMesh(), orvek::core::Vector(4, 5)), "City4");
    // Counts of 0, as in the empty record or a file's "0 0", count as 1.
    const Feature::Buildings none;
    // With one column and one row, every position falls on variation 0.
    EXPECT_EQ(none.getVariation(orvek::core::Vector(7, 9)), 0u);
    const Feature::Buildings zero(element("<buildings material=\"M\" variations=\"0 0\"/>"));
    EXPECT_EQ(zero.getVariation(orvek::core::Vector(7, 9)), 0u);
    // A text without a placeholder comes back unchanged.
    EXPECT_EQ(bare.getVariationFormatted("Plain", orvek::core::Vector(4, 5)), "Plain");
}

// modify() applies the record it is called on to the one passed in, so the target collects the
// result and the order of the calls matters. Each kind of record has its own rules for what adds
// up, what is replaced and what is kept.
TEST_F(FeatureRenderDataTest, MergeRules) {
    // Ground: priorities add up, stamps gather in order, empty texts keep
    // what an earlier feature gave.
    const Feature::Ground first(element("<ground primaryMaterial=\"Sand\" secondaryMaterial=\"Dry\" renderPriority=\"2\">"
                                        "<heightfields><heightfield name=\"A\" min=\"0\" max=\"1\"/></heightfields></ground>"));
    const Feature::Ground second(element("<ground secondaryMaterial=\"Wet\" renderPriority=\"3\"><heightfields>"
                                         "<heightfield name=\"B\" min=\"-1\" max=\"2\" maskName=\"M\"/></heightfields></ground>"));
    Feature::Ground ground;
    EXPECT_EQ(ground.getMaterial(), "");
    first.modify(ground);
    second.modify(ground);
    EXPECT_EQ(ground.getRenderPriority(), 5);
    // The second record names no primary material, so "Sand" stays, while "Wet" replaces "Dry".
    // The ground's material is the two names joined.
    EXPECT_EQ(ground.getMaterial(), "SandWet");
    ASSERT_EQ(ground.getHeightfields().size(), 2u);
    EXPECT_EQ(ground.getHeightfields()[0].name, "A");
    // The first stamp names no mask, so it gets the default mask name and size.
    EXPECT_EQ(ground.getHeightfields()[0].maskName, "Masks");
    EXPECT_FLOAT_EQ(ground.getHeightfields()[0].maskSize, 16.0f);
    EXPECT_EQ(ground.getHeightfields()[1].name, "B");
    EXPECT_FLOAT_EQ(ground.getHeightfields()[1].min, -1.0f);
    EXPECT_EQ(ground.getHeightfields()[1].maskName, "M");

    // Vegetation: factors multiply, counts take the larger, a clearing
    // record empties the plants and a record with plants replaces them.
    const Feature::Vegetation grass(element("<vegetation occurrenceModifier=\"0.5\" plantsMax=\"4\" plantsMin=\"1\" "
                                            "material=\"G\" scaleMax=\"2\"><plants><plant mesh=\"Grass\"/></plants></vegetation>"));
    const Feature::Vegetation shrubs(element("<vegetation occurrenceModifier=\"0.5\" plantsMax=\"2\" material=\"S\">"
                                             "<plants clear=\"true\"><plant mesh=\"Shrub\"/></plants></vegetation>"));
    const Feature::Vegetation clearing(element("<vegetation><plants clear=\"1\"/></vegetation>"));
    Feature::Vegetation vegetation;
    EXPECT_FALSE(vegetation.exists());
    grass.modify(vegetation);
    shrubs.modify(vegetation);
    EXPECT_EQ(vegetation.getPlantsMax(), 4u);
    EXPECT_EQ(vegetation.getPlantsMin(), 1u);
    // The empty record starts with a factor of 1, so the result is 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(vegetation.getOccurrenceModifier(), 0.25);
    // Vegetation materials are joined in the order of the calls, unlike those of the ground, where
    // a later name takes the place of an earlier one.
    EXPECT_EQ(vegetation.getMaterial(), "GS");
    EXPECT_DOUBLE_EQ(vegetation.getScaleMax(), 2.0);
    // Clearing comes before adding within a record: the grass is dropped, and the shrub from the
    // same element remains.
    EXPECT_EQ(vegetation.getPlants(), std::vector<std::string>({"Shrub"}));
    EXPECT_TRUE(vegetation.exists());
    clearing.modify(vegetation);
    EXPECT_TRUE(vegetation.getPlants().empty());
    // Once the plant list is empty the vegetation no longer exists, whatever counts and factors
    // were gathered before.
    EXPECT_FALSE(vegetation.exists());

    // Rocks: the combined range starts at 200 and 200.
    const Feature::Rocks stones(element("<rocks countMin=\"5\" countMax=\"10\" material=\"Stone\" scaleMin=\"0.5\">"
                                        "<mesh name=\"R1\"/><mesh name=\"R2\"/></rocks>"));
    Feature::Rocks rocks;
    stones.modify(rocks);
    // The minimum takes the smaller value, so 5 replaces 200.
    EXPECT_EQ(rocks.countMin, 5u);
    // The maximum takes the larger value, so the record's 10 does not bring 200 down.
    EXPECT_EQ(rocks.countMax, 200u);
    EXPECT_EQ(rocks.material, "Stone");
    EXPECT_DOUBLE_EQ(rocks.scaleMin, 0.5);
    EXPECT_DOUBLE_EQ(rocks.scaleMax, 1.0);
    EXPECT_EQ(rocks.meshes, std::vector<std::string>({"R1", "R2"}));

    // Roads: a territory without a roads record has no road.
    Feature::Roads roads;
    EXPECT_EQ(roads.material, "");
    // The record is a temporary that ends with this statement, so the target must hold its own
    // copy of the material.
    Feature::Roads(element("<roads material=\"Dirt\"/>")).modify(roads);
    EXPECT_EQ(roads.material, "Dirt");

    // Buildings: texts replaced even when empty, blocks only when given.
    const Feature::Buildings town(element("<buildings material=\"M\" mesh=\"Town\" groundMaterial=\"G\">"
                                          "<blocks><era/></blocks></buildings>"));
    const Feature::Buildings plain(element("<buildings material=\"N\" tiers=\"5\"/>"));
    Feature::Buildings buildings;
    // An empty record has one tier, while one read from an element without a count has three.
    EXPECT_EQ(buildings.getTiers(), 1u);
    town.modify(buildings);
    plain.modify(buildings);
    EXPECT_EQ(buildings.getMaterial(), "N");
    // The second record has no mesh, and its empty text still overwrites "Town". Ground texts
    // behave the other way round.
    EXPECT_EQ(buildings.getMesh(), "");
    EXPECT_EQ(buildings.getGroundMaterial(), "");
    EXPECT_EQ(buildings.getTiers(), 5u);
    // The second record brings no blocks, so the single era from the first one is kept, even
    // though that era is itself empty.
    EXPECT_EQ(buildings.getBlocks().size(), 1u);
}

TEST_F(FeatureRenderDataTest, ModelRecord) {
    const Feature::Model model(element("<model type=\"HotSprings\"/>"));
    EXPECT_EQ(model.type, Feature::Model::HOT_SPRINGS);
    EXPECT_FLOAT_EQ(model.scale.getX(), 1.0f);
    EXPECT_FLOAT_EQ(model.scale.getZ(), 1.0f);
    const Feature::Model scaled(element("<model type=\"Rocks\" material=\"Mat\" scale=\"2 3 4\"/>"));
    EXPECT_EQ(scaled.type, Feature::Model::ROCKS);
    EXPECT_EQ(scaled.material, "Mat");
    // The scale is written as x, y and z, so "2 3 4" puts 3 in the middle. Without the attribute
    // the scale is 1.
    EXPECT_FLOAT_EQ(scaled.scale.getY(), 3.0f);
    // The empty name is not a key, so it cannot stand for a default model type.
    EXPECT_EQ(Feature::Model::TYPE_MAP.count(""), 0u);
    // A new model type has to change this count as well.
    EXPECT_EQ(Feature::Model::TYPE_MAP.size(), 11u);
}

} // namespace

namespace {

// The features the code names are in the game's data, with their texts, and
// the reward tables of ruins and hives name existing technologies.
TEST_F(FeatureTest, DataSetFeatures) {
    // Everything in the fixture's folder is deleted before the copy. Without that, test files
    // would mix with the game's data, and copy() would report an error for a file that already
    // exists, since no overwrite option is given.
    std::filesystem::remove_all(gameData());
    std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data", gameData(),
                          std::filesystem::copy_options::recursive);
    // The English texts are needed both for getInfo() below and for the exact wording compared at
    // the end.
    language->setFromDirectory("../Data/Core/Languages/English/");
    makeWorld(false);
    // The rest of the test reads from the loaded world, so it stops here if loading throws.
    ASSERT_NO_THROW(load());
    const auto& features = world->getFeatureManager();
    for (const std::string* name : {&Feature::CITY, &Feature::COAST, &Feature::FUNGUS, &Feature::HILLS, &Feature::HIVE,
                                    &Feature::MOUNTAINS, &Feature::OBSERVATORY, &Feature::PLAINS, &Feature::SUNKEN_RUIN,
                                    &Feature::POLLUTION, &Feature::RUIN}) {
        // A null result is recorded without ending the loop, so one run lists all the names that
        // have no feature.
        EXPECT_NE(features.contains(*name), nullptr) << *name;
    }
    unsigned int ecoregions = 0;
    for (const Feature* feature : features.getAll()) {
        SCOPED_TRACE(feature->getName());
        // Run for its exceptions only: a feature whose info cannot be put together from the texts
        // fails here under its own name.
        EXPECT_NO_THROW(feature->getInfo(nullptr, nullptr));
        ecoregions += feature->getType() == Feature::ECOREGION ? 1 : 0;
        for (const auto* row : feature->getRewards().getRewardTypes()) {
            // Only rows of this type name a technology; the others have nothing to look up in that
            // manager.
            if (row->getType() == tarsune::world::RewardType::TECHNOLOGY) {
                EXPECT_NE(world->getTechnologyManager().contains(row->getName()), nullptr) << row->getName();
            }
        }
    }
    EXPECT_GE(ecoregions, 3u);
    for (const std::string* name : {&Feature::RUIN, &Feature::SUNKEN_RUIN, &Feature::HIVE}) {
        // An empty reward table would pass the loop above without a single check, so these three
        // are tested for having rows at all.
        EXPECT_FALSE(features.get(*name).getRewards().isEmpty()) << *name;
    }
    EXPECT_EQ(features.get(Feature::RUIN).getStats(nullptr, nullptr), "Explore with any land unit.");
}

} // namespace
