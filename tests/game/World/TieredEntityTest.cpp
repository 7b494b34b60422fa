/*
 * Checks what producible items have in common: attributes read from XML, display texts, tier
 * colours and cost. Most tests use InfiniteProducable as the concrete type that carries the shared
 * TieredEntity behaviour. A test hands XML text to a helper, which writes it to a file and
 * constructs the item from that file, so parsing errors come out of the constructor. Texts are
 * looked up in the language by the item's name, and a test that needs them sets them first.
 */
#include "game/World/TieredEntity.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/Technology.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;
using tarsune::world::InfiniteProducable;
using tarsune::world::TieredEntity;

class TieredEntityTest : public tarsune::testing::WorldFolderTest {
protected:
    // The name serves as file name, item name and language key. A second call with the same name
    // overwrites the file, but items built earlier keep the values they have read.
    std::unique_ptr<InfiniteProducable> building(const std::string& text, const std::string& name = "Farm") {
        const std::string path = (gameData() / "World" / "InfiniteProducables" / (name + ".xml")).string();
        write(path, text);
        return std::make_unique<InfiniteProducable>(*language, name, path);
    }

    // The fixed text returned when nothing is thrown makes the caller's substring checks fail with
    // a readable message. An exception of another type is not caught and fails the test by itself.
    std::string failure(const std::string& text) {
        try {
            building(text);
        } catch (const orvek::core::Exception& error) {
            return error.what();
        }
        return "no exception";
    }
};

TEST_F(TieredEntityTest, DefaultsWithoutAttributes) {
    const auto farm = building("<infiniteProducable/>");
    EXPECT_EQ(farm->getCost(), 0.0);
    EXPECT_EQ(farm->getTier(), 0u);
    EXPECT_EQ(farm->getSubTier(), 0u);
    EXPECT_FALSE(farm->isHidden());
    EXPECT_FALSE(farm->isDiscoverable());
    EXPECT_TRUE(farm->isProducable());
    EXPECT_EQ(farm->getIcon(), "");
    EXPECT_EQ(farm->getDiscoveryTexture(), "");
    EXPECT_TRUE(farm->getAttributes().empty());
    EXPECT_TRUE(farm->getModifiers().isEmpty());
    EXPECT_TRUE(farm->getRequirements().getGroups().empty());
    EXPECT_TRUE(farm->hasForwardAttributesAndModifiersToRequiredTechnologies());
    EXPECT_EQ(farm->getName(), "Farm");
    EXPECT_EQ(farm->getTranslatedName(nullptr), "Farm");
    // Attributes present but empty take the defaults, "Missing" included.
    EXPECT_EQ(building("<infiniteProducable icon=\"\"/>")->getDiscoveryTexture(), "Missing");
}

// A value that cannot be read falls back to the default without an error. Spaces around a number
// are accepted, but "12.5x" gives 0 and not 12.5, and a sub-tier of -1 gives 0 instead of a huge
// unsigned number. Flags take "1", "0", "true" and "false"; "yes" is not understood, so hidden
// stays false.
TEST_F(TieredEntityTest, CommonAttributes) {
    const struct {
        const char* attributes;
        double cost;
        unsigned int tier;
        unsigned int subTier;
        bool hidden;
        bool producable;
    } cases[] = {
        {"tier=\"2\" subTier=\"1\"", 0.0, 2, 1, false, true},
        {"tier=\"two\"", 0.0, 0, 0, false, true},
        {"tier=\"5\" cost=\" 12.5 \"", 12.5, 5, 0, false, true},
        {"cost=\"12.5x\" hidden=\"1\"", 0.0, 0, 0, true, true},
        {"hidden=\"true\" producable=\"false\"", 0.0, 0, 0, true, false},
        {"hidden=\"yes\" producable=\"0\" subTier=\"-1\"", 0.0, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto farm = building(std::string("<infiniteProducable ") + c.attributes + "/>");
        EXPECT_DOUBLE_EQ(farm->getCost(), c.cost);
        EXPECT_EQ(farm->getTier(), c.tier);
        EXPECT_EQ(farm->getSubTier(), c.subTier);
        EXPECT_EQ(farm->isHidden(), c.hidden);
        EXPECT_EQ(farm->isProducable(), c.producable);
    }
    const auto seven = building("<infiniteProducable tier=\"2\" subTier=\"1\"/>");
    // The total tier is not the plain sum, which would be 3 for tier 2 and sub-tier 1.
    EXPECT_EQ(seven->getTotalTier(), 7u);
    EXPECT_EQ(&seven->getColor(), &TieredEntity::TIER_2_COLOR);
    // Tier 5 shares the colour of tier 2. Comparing addresses works although the item is a
    // temporary, because getColor() returns a reference to a static constant.
    EXPECT_EQ(&building("<infiniteProducable tier=\"5\"/>")->getColor(), &TieredEntity::TIER_2_COLOR);
    EXPECT_EQ(&building("<infiniteProducable tier=\"1\"/>")->getColor(), &TieredEntity::TIER_1_COLOR);
    EXPECT_EQ(&building("<infiniteProducable/>")->getColor(), &TieredEntity::TIER_0_COLOR);
}

// Repeated names collapse into one, as the names are kept in a set. A second attributes block
// replaces the first and is not merged with it, so A is gone and C remains.
TEST_F(TieredEntityTest, AttributeNames) {
    const auto farm = building("<infiniteProducable><attributes><attribute name=\"B\"/><attribute name=\"A\"/>"
                               "<attribute name=\"B\"/></attributes></infiniteProducable>");
    EXPECT_EQ(farm->getAttributes(), std::set<std::string>({"A", "B"}));
    const auto replaced = building("<infiniteProducable><attributes><attribute name=\"A\"/></attributes>"
                                   "<attributes><attribute name=\"C\"/></attributes></infiniteProducable>");
    EXPECT_EQ(replaced->getAttributes(), std::set<std::string>({"C"}));
}

// A bad tag carries the location of the tag reader and of the file reader,
// the file's path and the tag.
TEST_F(TieredEntityTest, ReadingErrors) {
    const struct {
        const char* text;
        const char* part;
    } cases[] = {
        {"<infiniteProducable><extras/></infiniteProducable>", "Invalid tag: \"extras\"."},
        {"<infiniteProducable><attributes><name name=\"A\"/></attributes></infiniteProducable>", "Invalid tag: \"name\"."},
        {"<infiniteProducable><modifiers><modifier><effects><bad/></effects></modifier></modifiers></infiniteProducable>",
         "Invalid tag: \"bad\"."},
        {"<infiniteProducable><requirements><group><city><river/></city></group></requirements></infiniteProducable>",
         "Invalid tag: \"river\"."},
        {"<infiniteProducable><attributes><attribute/></attributes></infiniteProducable>", "No such node (<xmlattr>.name)"},
        {"<armor/>", "No such node (infiniteProducable)"},
        {"<infiniteProducable>", "Farm.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // However deep the faulty tag lies, the message must still name the file and the function
        // that read it, since each level adds its own location when it rethrows.
        const std::string message = failure(c.text);
        EXPECT_THAT(message, HasSubstr(c.part));
        EXPECT_THAT(message, HasSubstr("InfiniteProducables/Farm.xml"));
        EXPECT_THAT(message, HasSubstr("tarsune::world::InfiniteProducable::load()"));
    }
    const std::string nested = failure("<infiniteProducable><extras/></infiniteProducable>");
    // The tag reader's own throw, its rethrow and the file reader's rethrow.
    EXPECT_EQ(tarsune::testing::countOf(nested, ": Error: "), 3u) << nested;
    // The text ends at the opening bracket, so the check does not depend on how the parameter list
    // is printed.
    EXPECT_THAT(nested, HasSubstr("tarsune::world::TieredEntity::load("));
}

// Missing description and property texts give empty strings, and their line breaks are left out
// with them. An item without an icon has no icon tag and no space before its name. A width of 0
// leaves the width out of the tag.
TEST_F(TieredEntityTest, Texts) {
    language->set("InfiniteProducables/Farm", "Farm");
    const auto plain = building("<infiniteProducable/>");
    EXPECT_EQ(plain->getDisplayName(), "Farm");
    EXPECT_EQ(plain->getDescription(), "");
    EXPECT_EQ(plain->getProperties(), "");
    EXPECT_EQ(plain->getIconTag(0), "");
    EXPECT_EQ(plain->getHint(nullptr, nullptr), "<style name='Large'/>Farm<style name='Default'/>");
    EXPECT_EQ(plain->getInfo(nullptr, nullptr), "<style name='Heading'/>Farm<style name='Default'/>");

    language->set("InfiniteProducables/FarmDescription", "Grows food.");
    language->set("InfiniteProducables/FarmProperties", "+2 food");
    const auto farm = building("<infiniteProducable tier=\"1\" icon=\"Buildings/Farm\"/>");
    const std::string color = TieredEntity::TIER_1_COLOR.toString();
    EXPECT_EQ(farm->getIconTag(0), "<icon color='" + color + "' texture='Buildings/Farm'/>");
    EXPECT_EQ(farm->getIconTag(32), "<icon color='" + color + "' texture='Buildings/Farm' width='32'/>");
    EXPECT_EQ(TieredEntity::getIconTag("X", orvek::core::Color::WHITE, 0), "<icon color='White' texture='X'/>");
    EXPECT_EQ(farm->getColorTag(), "<style color='" + color + "'/>");
    // The qualified call goes past the override in InfiniteProducable and reaches the shared
    // version, which leaves out the description.
    EXPECT_EQ(farm->TieredEntity::getHint(nullptr, nullptr),
              "<style name='Large'/>Farm<style name='Default'/><br/>+2 food");
    // A standing item's own hint says what it does as well.
    EXPECT_EQ(farm->getHint(nullptr, nullptr),
              "<style name='Large'/>Farm<style name='Default'/><br/>+2 food<br/>Grows food.");
    EXPECT_EQ(farm->getInfo(nullptr, nullptr), "<icon color='" + color +
                                                    "' texture='Buildings/Farm'/> <style name='Heading'/>Farm"
                                                    "<style name='Default'/><br/>+2 food<br/><br/>Grows food.");

    const auto unnamed = building("<infiniteProducable/>", "Unnamed");
    // The display name is required, unlike the other texts. Building the item still works without
    // it; the error comes when the name is asked for.
    EXPECT_THROW(unnamed->getDisplayName(), orvek::core::Exception);
    EXPECT_THROW(unnamed->getInfo(nullptr, nullptr), orvek::core::Exception);
}

// Without parameters the cost is the plain value from the file. Pace 3 doubles it, so 40 becomes
// 80.
TEST_F(TieredEntityTest, CostFollowsThePace) {
    const auto farm = building("<infiniteProducable cost=\"40\"/>");
    EXPECT_DOUBLE_EQ(farm->getCost(nullptr, nullptr), 40.0);
    tarsune::world::WorldParameters& parameters = world->getParameters();
    parameters.setPace(3);
    EXPECT_DOUBLE_EQ(farm->getCost(&parameters, nullptr), 80.0);
    const auto cheap = building("<infiniteProducable cost=\"10\"/>", "Cheap");
    // The comparison is given the same parameters, so it ranks costs at the current pace. It must
    // be strict, with true in one direction and false in the other, as sorting relies on that.
    const TieredEntity::LessByCost less{nullptr, &parameters};
    EXPECT_TRUE(less(cheap.get(), farm.get()));
    EXPECT_FALSE(less(farm.get(), cheap.get()));
}

// Technologies answer false where the standing items above answer true, so the result depends on
// the type and not on anything in the XML.
TEST_F(TieredEntityTest, TechnologiesDoNotForward) {
    const std::string path = (gameData() / "World" / "Technologies" / "T.xml").string();
    write(path, "<technology category=\"Physics\" reward=\"Unit\"/>");
    const tarsune::world::Technology technology(*language, "T", path);
    EXPECT_FALSE(technology.hasForwardAttributesAndModifiersToRequiredTechnologies());
}

} // namespace
