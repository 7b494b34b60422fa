/*
 * Checks technologies read from XML files: the attributes they take over, the messages for bad
 * input, column costs, texts, score and ordering, and the list of things a technology opens up for
 * a player. The first fixture can write a single file and build one Technology straight from it,
 * without loading the world. Tests that need totals or requirements write their files first and
 * then call load(), after which they ask the world's technology manager. Display texts come from
 * the shared language object, so a test sets the ones it compares.
 */
#include "game/World/Technology.h"

#include <memory>
#include <set>
#include <utility>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/Player.h"
#include "game/World/TechnologyManager.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using ::testing::HasSubstr;
using tarsune::world::Technology;

class TechnologyTest : public tarsune::testing::WorldFolderTest {
protected:
    // The name serves as the file name and is passed on as the technology's own name. Calls that
    // keep the default write T.xml again, so the file holds just the latest text.
    std::unique_ptr<Technology> technology(const std::string& text, const std::string& name = "T") {
        const std::string path = (gameData() / "World" / "Technologies" / (name + ".xml")).string();
        write(path, text);
        return std::make_unique<Technology>(*language, name, path);
    }

    // Turns a failed read into its message. The text returned when nothing is thrown contains none
    // of the expected parts, so input that is wrongly accepted still fails the checks.
    std::string failure(const std::string& text) {
        try {
            technology(text);
        } catch (const orvek::core::Exception& error) {
            return error.what();
        }
        return "no exception";
    }
};

TEST_F(TechnologyTest, CategoryRewardImageAndIcon) {
    // The icon attribute names Mine, yet the icon expected below follows the category.
    const auto physics = technology("<technology category=\"Physics\" reward=\"Weapon\" icon=\"Mine\"/>");
    EXPECT_EQ(physics->getCategory(), Technology::Physics);
    EXPECT_EQ(physics->getCategoryName(), "Physics");
    EXPECT_EQ(physics->getReward(), Technology::Weapon);
    EXPECT_EQ(physics->getRewardName(), "Weapon");
    EXPECT_EQ(physics->getImage(), "Reports/ResearchComplete/Technology");
    EXPECT_EQ(physics->getIcon(), "Technologies/Physics");
    EXPECT_EQ(physics->getIndex(), orvek::core::Vector(-1.0f, -1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(physics->hasForwardAttributesAndModifiersToRequiredTechnologies());
    // The XML comment inside the element has to be skipped, not rejected as an invalid tag.
    const auto pictured =
        technology("<technology category=\"Strategy\" reward=\"Unit\" image=\"Tech/Maps\"><!-- note --></technology>");
    EXPECT_EQ(pictured->getImage(), "Tech/Maps");
}

TEST_F(TechnologyTest, ReadingErrors) {
    // Names must match exactly, including case and blanks. The sixth entry has two mistakes, a bad
    // category and a bad tag, and expects the category message, which fixes the order of the
    // checks.
    const struct {
        const char* text;
        const char* part;
    } cases[] = {
        {"<technology category=\"physics\" reward=\"Unit\"/>", "T: Invalid category: \"physics\"."},
        {"<technology category=\" Physics\" reward=\"Unit\"/>", "T: Invalid category: \" Physics\"."},
        {"<technology category=\"Physics\" reward=\"Units\"/>", "T: Invalid reward: \"Units\"."},
        {"<technology reward=\"Unit\"/>", "No such node (<xmlattr>.category)"},
        {"<technology category=\"Physics\"/>", "No such node (<xmlattr>.reward)"},
        {"<technology category=\"bad\" reward=\"Unit\"><bad/></technology>", "Invalid category"},
        {"<technology category=\"Physics\" reward=\"Unit\"><bad/></technology>", "Invalid tag: \"bad\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = failure(c.text);
        EXPECT_THAT(message, HasSubstr(c.part));
        // This is the full signature of load(), so changing its name, class or return type changes
        // the message and fails every case.
        EXPECT_THAT(message, HasSubstr("virtual void tarsune::world::Technology::load()"));
        EXPECT_THAT(message, HasSubstr("Technologies/T.xml"));
    }
}

TEST_F(TechnologyTest, ColumnCostsAndTotal) {
    // The steps between columns grow by 12 (8, 20, 32 and so on), which gives 6 * c * c + 2 * c +
    // 16. Column 3 costs 54 + 6 + 16 = 76 and column 17 costs 1734 + 34 + 16 = 1784.
    const double costs[] = {16, 24, 44, 76, 120, 176, 244, 324, 416, 520, 636, 764, 904, 1056, 1220, 1396, 1584, 1784};
    for (unsigned int column = 0; column < 18; ++column) {
        EXPECT_EQ(Technology::getCost(column), costs[column]) << column;
    }
    EXPECT_EQ(world->getTechnologyManager().getTotalCost(nullptr), 0.0);
    writeGame("Technologies/A.xml", "<technology category=\"Physics\" reward=\"Unit\" cost=\"16\"/>");
    writeGame("Technologies/B.xml", "<technology category=\"Physics\" reward=\"Unit\" cost=\"24\"/>");
    // Hidden technologies stay out of the total: 16 + 24 = 40, not 139.
    writeGame("Technologies/Secret.xml", "<technology category=\"Physics\" reward=\"Unit\" cost=\"99\" hidden=\"1\"/>");
    load();
    EXPECT_DOUBLE_EQ(world->getTechnologyManager().getTotalCost(nullptr), 40.0);
    // Pace 0 halves the costs, 40 to 20. Passing null instead of the parameters leaves them
    // unscaled.
    world->getParameters().setPace(0);
    EXPECT_DOUBLE_EQ(world->getTechnologyManager().getTotalCost(&world->getParameters()), 20.0);
}

TEST_F(TechnologyTest, TextsAndScore) {
    language->set("Technologies/T", "Theory");
    language->set("Technologies/TDescription", "About it.");
    language->set("Technologies/PhysicsCategoryProperties", "Physics research");
    const auto theory = technology("<technology category=\"Physics\" reward=\"Unit\" cost=\"44\">"
                                   "<modifiers><modifier><effects><score strategy=\"Science\" add=\"3\"/>"
                                   "</effects></modifier></modifiers></technology>");
    EXPECT_EQ(theory->getStats(nullptr, nullptr), "<icon texture='Resources/Research'/> 44");
    // Pace 2 costs half as much again: 44 * 1.5 = 66. The hint below passes null and so shows 44
    // although the pace is still set.
    world->getParameters().setPace(2);
    EXPECT_EQ(theory->getStats(&world->getParameters(), nullptr), "<icon texture='Resources/Research'/> 66");
    EXPECT_EQ(theory->getHint(nullptr, nullptr),
              "<style name='Large'/>Theory<style name='Default'/><br/>Physics research<br/><br/>"
              "<icon texture='Resources/Research'/> 44<br/><br/>About it.");
    // The weight of a strategy multiplies what the modifier adds, 3 * 0.5 = 1.5; a strategy
    // without a weight adds nothing.
    EXPECT_DOUBLE_EQ(theory->getScore({{"Science", 0.5}}), 1.5);
    EXPECT_DOUBLE_EQ(theory->getScore({}), 0.0);
    // Neither U nor the Biology category has a text yet, so asking for the properties throws.
    const auto other = technology("<technology category=\"Biology\" reward=\"Unit\"/>", "U");
    EXPECT_THROW(other->getProperties(), orvek::core::Exception);
    // The title has to be set before comparing. Applied comes before Theory, while the plain names
    // T and U would sort the other way round.
    language->set("Technologies/U", "Applied");
    EXPECT_TRUE(*other < *theory);
    EXPECT_FALSE(*theory < *other);
}

} // namespace

namespace {

// Builds an element whose requirements list the given technologies for the player. The loop takes
// one character and skips the next, so "A B" gives A and B; names must be one letter long with one
// separator between them.
std::string needs(const std::string& root, const std::string& attributes, const std::string& technologies) {
    std::string text = "<" + root + " " + attributes + "><requirements><group><player>";
    for (std::size_t at = 0; at < technologies.size(); at += 2) {
        text += "<technology name=\"" + technologies.substr(at, 1) + "\"/>";
    }
    return text + "</player></group></requirements></" + root + ">";
}

class TechnologyInfoTest : public tarsune::testing::WorldFolderTest {};

// With a player, the info lists what the technology makes available to it,
// kind by kind in display order; the player's technologies stay as they were.
TEST_F(TechnologyInfoTest, ProvidesWhatThePlayerGains) {
    writeDefaultParts();
    for (const char* name : {"A", "B", "C", "D"}) {
        writeGame(std::string("Technologies/") + name + ".xml", "<technology category=\"Physics\" reward=\"Unit\"/>");
    }
    // The player will own B and ask about A. Tank needs both and becomes available, Far still
    // lacks C, and Old needs only B, so it is available beforehand and must not be listed.
    writeGame("Units/Tank.xml", needs("unit", "category=\"Tank\" field=\"Land\" movement=\"1\" power=\"1\" sight=\"1\" "
                                      "upkeep=\"1\"", "A B"));
    writeGame("Units/Scout.xml", needs("unit", "category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" "
                                       "sight=\"1\" upkeep=\"1\"", "A"));
    writeGame("Units/Far.xml", needs("unit", "category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" "
                                     "sight=\"1\" upkeep=\"1\"", "A C"));
    writeGame("Armors/Plate.xml", needs("armor", "", "A"));
    writeGame("Buildings/Lab.xml", needs("building", "upkeep=\"1\"", "A"));
    writeGame("Buildings/Old.xml", needs("building", "upkeep=\"1\"", "B"));
    load();
    for (const auto& [key, text] : {std::pair<const char*, const char*>{"GUI/Provides", "Provides"},
                                    {"Technologies/A", "Alpha"},
                                    {"Technologies/C", "Gamma"},
                                    {"Technologies/D", "Delta"},
                                    {"Units/Far", "Far"},
                                    {"Technologies/PhysicsCategoryProperties", "Physics"},
                                    {"Units/Tank", "Tank"},
                                    {"Units/Scout", "Scout"},
                                    {"Armors/Plate", "Plate"},
                                    {"Buildings/Lab", "Lab"}}) {
        language->set(key, text);
    }
    auto& technologies = world->getTechnologyManager();
    Technology& alpha = technologies.get("A");
    tarsune::world::Player player(*world, "P", "");
    player.addTechnology(technologies.get("B"));
    // Without a player the info has no list, so it serves as the expected beginning of the longer
    // text.
    const std::string common = alpha.getInfo(nullptr, nullptr);
    const std::string bullet = "<br/><icon texture='GUI/Bullet'/>";
    EXPECT_EQ(alpha.getInfo(nullptr, &player),
              common + "<br/><br/>Provides" + bullet + "Scout" + bullet + "Tank" + bullet + "Plate" + bullet + "Lab");
    // Working out the list must not leave A among the player's technologies.
    EXPECT_EQ(player.getTechnologies(), (tarsune::world::SetByName<Technology>{&technologies.get("B")}));
    // Owning the technology already changes nothing of the list, and the
    // player keeps it.
    player.addTechnology(alpha);
    // The four are Scout, Tank, Plate and Lab, the same as in the text above.
    EXPECT_EQ(player.getNewOptions(alpha).size(), 4u);
    EXPECT_EQ(player.getTechnologies().size(), 2u);
    // With "A" owned, "C" brings the unit that needs both of them; a
    // technology that makes nothing new available ends with the heading.
    EXPECT_THAT(technologies.get("C").getInfo(nullptr, &player), ::testing::EndsWith("Provides" + bullet + "Far"));
    EXPECT_THAT(technologies.get("D").getInfo(nullptr, &player), ::testing::EndsWith("Provides"));
}

} // namespace
