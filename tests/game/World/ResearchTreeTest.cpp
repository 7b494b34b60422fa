/*
 * Generates research trees from chosen seeds and checks their layout, costs and links. The fixture
 * writes technologies by total tier and loads them, sets a seed and generates, then reads the
 * result back in two ways: a checksum that pins one exact tree, and a rule check that must hold
 * for any seed. The grid has 8 rows and 18 columns, two columns for each total tier from 0 to 8.
 * Further tests cover the random generator's state, tiers with too many technologies, hidden ones,
 * the full data set and lookups outside the grid.
 */
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Rand.h"
#include "engine/Core/Vector.h"
#include "game/World/Requirements.h"
#include "game/World/ResearchTree.h"
#include "game/World/Sorter.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::ResearchTree;
using tarsune::world::Technology;

// How many technologies one total tier holds.
struct TierCount {
    // Equals three times the tier plus the sub-tier, so 7 is written to the file as tier 2,
    // sub-tier 1. The grid has room for 0 to 8.
    unsigned int totalTier;
    unsigned int count;
};

// Starting the number at 10 keeps it at two digits for i up to 89, so that sorting the names as
// text also sorts them by i.
std::string technologyName(unsigned int totalTier, unsigned int i) {
    return "T" + std::to_string(totalTier) + "_" + std::to_string(10 + i);
}

class ResearchTreeTest : public tarsune::testing::WorldFolderTest {
protected:
    // Writes the technologies (cost 77 in every file) and loads the world;
    // reverseDisplay reverses the display order against the name order.
    void loadTechnologies(const std::vector<TierCount>& tiers, bool reverseDisplay = false) {
        writeDefaultParts();
        for (const TierCount& tier : tiers) {
            for (unsigned int i = 0; i < tier.count; ++i) {
                const std::string name = technologyName(tier.totalTier, i);
                writeGame("Technologies/" + name + ".xml",
                          "<technology category=\"Physics\" reward=\"Unit\" cost=\"77\" tier=\"" +
                              std::to_string(tier.totalTier / 3) + "\" subTier=\"" +
                              std::to_string(tier.totalTier % 3) + "\"/>");
                if (reverseDisplay) {
                    // T0_10 becomes Z5000, T0_11 becomes Z4999 and T1_10 becomes Z4950. The
                    // numbers keep four digits, so text order matches number order, and the step
                    // of 50 keeps the tiers apart as long as none holds more than 50. The names
                    // are set before load().
                    language->set("Technologies/" + name, "Z" + std::to_string(5000 - tier.totalTier * 50 - i));
                }
            }
        }
        load();
    }

    Technology& technology(const std::string& name) { return world->getTechnologyManager().get(name); }

    // The seed is stored in the world's parameters, where the tree picks it up, so it has to be
    // set before generate().
    void generate(unsigned int seed) {
        world->getParameters().setSeed(seed);
        world->getResearchTree().generate();
    }

    // Names, indices, costs and requirement names of every technology, in
    // name order, folded into one number.
    std::uint64_t checksum() {
        // Keyed by name because the sorter lists technologies in display order, which one test
        // reverses. Without the map the same tree would then give another checksum.
        std::map<std::string, std::string> lines;
        for (const Technology* t : world->getSorter().getTechnologies()) {
            std::string line = t->getName() + " " + std::to_string(t->getIndex().getX()) + " " +
                               std::to_string(t->getIndex().getY()) + " " + std::to_string(t->getCost());
            // Sorts the required names and drops repeats across groups, so the line does not
            // depend on the order in which the technologies are held.
            std::set<std::string> required;
            for (const auto& group : t->getRequirements().getGroups()) {
                for (const Technology* r : group.getPlayer().getTechnologies()) {
                    required.insert(r->getName());
                }
            }
            for (const std::string& r : required) {
                line += " " + r;
            }
            lines[t->getName()] = line;
        }
        std::uint64_t hash = 14695981039346656037ull;
        for (const auto& entry : lines) {
            // The newline keeps neighbouring lines apart in the hash. The cast to unsigned char
            // makes each byte count the same whether or not plain char is signed, and the
            // multiplication wraps at 64 bits.
            for (const char c : entry.second + "\n") {
                hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            }
        }
        return hash;
    }

    // The technologies one technology requires, from all its groups.
    static std::set<const Technology*> required(const Technology& t) {
        std::set<const Technology*> result;
        for (const auto& group : t.getRequirements().getGroups()) {
            result.insert(group.getPlayer().getTechnologies().begin(), group.getPlayer().getTechnologies().end());
        }
        return result;
    }

    // What every generated tree must hold, whatever the seed.
    void expectTreeRules() {
        const ResearchTree& tree = world->getResearchTree();
        const std::vector<Technology*>& matrix = tree.getMatrix();
        // 18 columns of 8 rows. A failed ASSERT returns from this helper only; the calling test
        // carries on.
        ASSERT_EQ(matrix.size(), 144u);
        // Gives null for a row or column outside the grid, so the checks below can ask for row - 1
        // at row 0 without a test of their own.
        const auto at = [&](int row, int column) {
            return tree.getEntry(matrix, orvek::core::Vector(static_cast<float>(row), static_cast<float>(column)));
        };
        std::set<const Technology*> placed;
        for (int column = 0; column < ResearchTree::COLUMNS; ++column) {
            for (int row = 0; row < ResearchTree::ROWS; ++row) {
                Technology* t = at(row, column);
                if (t == nullptr) {
                    continue;
                }
                SCOPED_TRACE(t->getName());
                EXPECT_TRUE(placed.insert(t).second) << "placed twice";
                EXPECT_EQ(t->getIndex().getX(), static_cast<float>(row));
                EXPECT_EQ(t->getIndex().getY(), static_cast<float>(column));
                // Total tier 3, for example, may occupy columns 6 and 7, and both divide to 3.
                EXPECT_EQ(static_cast<int>(t->getTotalTier()), column / 2);
                // The cost follows from the column and replaces the 77 written to the files.
                EXPECT_EQ(t->getCost(), Technology::getCost(static_cast<unsigned int>(column)));
                const std::set<const Technology*> links = required(*t);
                // 100 means that nothing was found, as two rows are at most 7 apart. For a
                // technology in row 5 with rows 2 and 6 filled in the previous column, the
                // distances are 3 and 1, so nearest becomes 1.
                int nearest = 100;
                for (int k = 0; column > 0 && k < ResearchTree::ROWS; ++k) {
                    if (at(k, column - 1) != nullptr) {
                        nearest = std::min(nearest, std::abs(k - row));
                    }
                }
                // With no column before it, or an empty one, there is nothing to link to, and the
                // technology must have no requirements.
                if (column == 0 || nearest == 100) {
                    EXPECT_TRUE(links.empty());
                    continue;
                }
                ASSERT_FALSE(links.empty());
                bool hasNearest = false;
                for (const Technology* link : links) {
                    // Only the previous column, and besides the main link only
                    // the diagonal neighbours.
                    EXPECT_EQ(link->getIndex().getY(), static_cast<float>(column - 1)) << link->getName();
                    const int distance = std::abs(static_cast<int>(link->getIndex().getX()) - row);
                    hasNearest = hasNearest || distance == nearest;
                    // At least one link must have the nearest distance, and any link with another
                    // distance must be exactly one row away. With nearest 0, links from the row
                    // above or below are allowed as well; with nearest 3, no link at 1 can exist.
                    if (distance != nearest) {
                        EXPECT_EQ(distance, 1) << link->getName();
                    }
                }
                EXPECT_TRUE(hasNearest);
                // No two links cross between the same columns.
                const Technology* upper = at(row - 1, column);
                const Technology* diagonal = at(row - 1, column - 1);
                const Technology* beside = at(row, column - 1);
                // If the technology in row 3 links back to row 2, the one in row 2 must not link
                // back to row 3. Looking upwards is enough, because the lower technology of each
                // such pair is visited in this loop.
                if (upper != nullptr && diagonal != nullptr && beside != nullptr && links.count(diagonal) != 0) {
                    EXPECT_EQ(required(*upper).count(beside), 0u) << "crossing links";
                }
            }
        }
        // Everything visible and not placed has no cell.
        for (const Technology* t : world->getSorter().getTechnologies()) {
            // Hidden technologies are left out because generating does not touch their index.
            if (!t->isHidden() && placed.count(t) == 0) {
                EXPECT_EQ(t->getIndex(), orvek::core::Vector(-1.0f, -1.0f)) << t->getName();
            }
        }
    }
};

// Tier 2 fills all its 16 cells, while tier 5 has a single technology. One of tier 5's two columns
// is therefore always empty, which exercises the case of a column with nothing before it to link
// to.
const std::vector<TierCount> FULL_TREE = {{0, 5}, {1, 9}, {2, 16}, {3, 3}, {4, 12}, {5, 1}, {6, 8}, {7, 14}, {8, 6}};

// The same seed gives the same tree on every run; the fixed number guards the
// order of draws that client and server must share.
TEST_F(ResearchTreeTest, SameSeedSameTree) {
    loadTechnologies(FULL_TREE);
    generate(20261215u);
    const std::uint64_t first = checksum();
    expectTreeRules();
    // Any change to the draws, the layout, the costs or the links changes this number, even if the
    // tree rules still hold.
    EXPECT_EQ(first, 7144272418065195022ull) << "checksum of the tree from seed 20261215";

    // Another seed first: nothing of that tree survives the next generate.
    generate(99u);
    const std::uint64_t other = checksum();
    EXPECT_NE(other, first);
    generate(20261215u);
    EXPECT_EQ(checksum(), first);

    // A fresh world whose display order is reversed lays out the same tree.
    clearData();
    makeWorld(true);
    loadTechnologies(FULL_TREE, true);
    // Proves that the display order really differs. If T0_10 were still first, the comparison
    // below would say nothing about independence from that order.
    ASSERT_NE(world->getSorter().getTechnologies().front()->getName(), "T0_10");
    generate(20261215u);
    EXPECT_EQ(checksum(), first);
}

TEST_F(ResearchTreeTest, RulesHoldForEverySeed) {
    loadTechnologies(FULL_TREE);
    // The last two seeds pass the 32-bit limit once 1337 is added. All seeds run on the same
    // world, so each tree also has to replace the one before it.
    for (const unsigned int seed : {0u, 1u, 7u, 1337u, 65536u, 4294965959u, 4294967295u}) {
        SCOPED_TRACE(seed);
        generate(seed);
        expectTreeRules();
    }
}

// The generator starts from seed + 1337, wrapped to 32 bits, and keeps the
// state the tree leaves: with no technologies that is the nine cell orders.
TEST_F(ResearchTreeTest, SeedsTheCallingThreadsGenerator) {
    loadTechnologies({});
    const struct {
        unsigned int worldSeed;
        unsigned int generatorSeed;
    } cases[] = {{0u, 1337u}, {12345u, 13682u}, {4294965959u, 0u}, {4294967295u, 1336u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldSeed);
        generate(c.worldSeed);
        // Repeats by hand what generating draws for an empty tree: one sequence for each of the
        // nine total tiers. 4294965959 plus 1337 is exactly 2 to the power of 32, which wraps to
        // 0.
        orvek::core::Rand expected(c.generatorSeed);
        for (int tier = 0; tier < 9; ++tier) {
            expected.getSequence(15u);
        }
        // The next number from each generator shows whether their states agree; the wide range
        // makes a chance match very unlikely. The draw advances the shared generator, which does
        // no harm because the next generate() seeds it again.
        EXPECT_EQ(orvek::core::rng->_get(0u, 4000000000u), expected._get(0u, 4000000000u));
        EXPECT_EQ(world->getResearchTree().getMatrix(), std::vector<Technology*>(144, nullptr));
    }
}

// Seventeen in one tier: sixteen cells, the last one stays out untouched.
TEST_F(ResearchTreeTest, SurplusTechnologyStaysOut) {
    loadTechnologies({{0, 1}, {1, 17}});
    for (const unsigned int seed : {3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // Read again for each seed, because a technology placed by the previous seed carries the
        // cost of its column and no longer 77. The one left out keeps whatever it had just before
        // this run.
        std::map<std::string, double> costs;
        for (unsigned int i = 0; i < 17; ++i) {
            costs[technologyName(1, i)] = technology(technologyName(1, i)).getCost();
        }
        generate(seed);
        expectTreeRules();
        unsigned int out = 0;
        for (unsigned int i = 0; i < 17; ++i) {
            const Technology& t = technology(technologyName(1, i));
            if (t.getIndex() == orvek::core::Vector(-1.0f, -1.0f)) {
                ++out;
                EXPECT_EQ(t.getCost(), costs[t.getName()]);
                // Holds even for a technology that was linked under an earlier seed: the old links
                // go, although the cost stays.
                EXPECT_TRUE(required(t).empty());
            } else {
                // Total tier 1 owns columns 2 and 3.
                EXPECT_GE(t.getIndex().getY(), 2.0f);
                EXPECT_LE(t.getIndex().getY(), 3.0f);
            }
        }
        EXPECT_EQ(out, 1u);
        // The only technology of tier 0 lands in column 0, or in column 1 with an empty column 0
        // before it. Either way it has nothing to link to.
        EXPECT_TRUE(required(technology(technologyName(0, 0))).empty());
    }
}

// The two technologies of tier 0 may share a column or be split between columns 0 and 1. Only the
// split case is of use, so the other seeds are skipped. The lone technology in column 0 is then
// the nearest one from any row, and has to be the sole requirement.
TEST_F(ResearchTreeTest, SingleRootIsTheOnlyLink) {
    loadTechnologies({{0, 2}, {1, 6}});
    unsigned int seen = 0;
    for (unsigned int seed = 0; seed < 40; ++seed) {
        generate(seed);
        const ResearchTree& tree = world->getResearchTree();
        std::vector<const Technology*> first;
        std::vector<const Technology*> second;
        for (int row = 0; row < 8; ++row) {
            if (const Technology* t = tree.getEntry(tree.getMatrix(), orvek::core::Vector(row, 0.0f))) {
                first.push_back(t);
            }
            if (const Technology* t = tree.getEntry(tree.getMatrix(), orvek::core::Vector(row, 1.0f))) {
                second.push_back(t);
            }
        }
        if (first.size() != 1 || second.empty()) {
            continue;
        }
        ++seen;
        for (const Technology* t : second) {
            EXPECT_EQ(required(*t), std::set<const Technology*>({first.front()})) << seed << " " << t->getName();
        }
    }
    // Guards against a pass in which every seed was skipped and nothing was compared.
    EXPECT_GT(seen, 0u);
}

// Hidden technologies and those of a tier beyond the grid take no part.
TEST_F(ResearchTreeTest, HiddenAndOutOfRangeTechnologies) {
    writeGame("Technologies/Secret.xml",
              "<technology category=\"Physics\" reward=\"Unit\" cost=\"5\" hidden=\"true\">"
              "<requirements><group><player><technology name=\"T0_10\"/></player></group></requirements>"
              "</technology>");
    // Tier 3 gives total tier 9, one past the last that has columns.
    writeGame("Technologies/Beyond.xml", "<technology category=\"Physics\" reward=\"Unit\" cost=\"9\" tier=\"3\"/>");
    loadTechnologies({{0, 3}, {1, 3}});
    // Taken before generating, since a hidden technology must keep its index, whereas Beyond is
    // expected at (-1, -1) afterwards.
    const orvek::core::Vector hiddenIndex = technology("Secret").getIndex();
    generate(11u);
    expectTreeRules();
    const Technology& secret = technology("Secret");
    EXPECT_EQ(secret.getCost(), 5.0);
    EXPECT_EQ(secret.getIndex(), hiddenIndex);
    EXPECT_EQ(secret.getRequirements().getGroups().size(), 1u);
    const Technology& beyond = technology("Beyond");
    EXPECT_EQ(beyond.getIndex(), orvek::core::Vector(-1.0f, -1.0f));
    EXPECT_EQ(beyond.getCost(), 9.0);
    for (const Technology* t : world->getResearchTree().getMatrix()) {
        EXPECT_NE(t, &secret);
        EXPECT_NE(t, &beyond);
    }
}

// The game's own technologies: every visible one gets a cell.
TEST_F(ResearchTreeTest, DataSetTree) {
    // The copied data folder replaces everything the fixture wrote, so this test calls load()
    // directly and adds no technologies of its own.
    std::filesystem::remove_all(gameData());
    std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data", gameData(),
                          std::filesystem::copy_options::recursive);
    language->setFromDirectory("../Data/Core/Languages/English/");
    makeWorld(true);
    ASSERT_NO_THROW(load());
    ASSERT_FALSE(world->getSorter().getTechnologies().empty());
    for (const unsigned int seed : {0u, 424242u}) {
        SCOPED_TRACE(seed);
        generate(seed);
        expectTreeRules();
        // Stricter than the shared rules, which accept a visible technology without a cell. The
        // check holds while no total tier has more than 16 visible technologies and none lies
        // beyond 8.
        for (const Technology* t : world->getSorter().getTechnologies()) {
            if (!t->isHidden()) {
                EXPECT_NE(t->getIndex(), orvek::core::Vector(-1.0f, -1.0f)) << t->getName();
            }
        }
    }
}

TEST_F(ResearchTreeTest, GetEntryOutsideTheGrid) {
    // Sixteen technologies of total tier 8 fill columns 16 and 17 completely, so each valid
    // position in the table points at a real entry.
    loadTechnologies({{8, 16}});
    generate(5u);
    const ResearchTree& tree = world->getResearchTree();
    const std::vector<Technology*>& matrix = tree.getMatrix();
    // The cell is column times 8 plus row, with fractions dropped: row 3.5 and column 16.2 give 16
    // * 8 + 3 = 131. A row of -0.5 must still give null, although dropping its fraction alone
    // would make it row 0 and cell 128.
    const struct {
        float row;
        float column;
        int cell; // -1: null
    } cases[] = {
        {8.0f, 0.0f, -1},  {0.0f, 18.0f, -1}, {-1.0f, 16.0f, -1}, {0.0f, -1.0f, -1}, {-0.5f, 16.0f, -1},
        {7.9f, 17.9f, 143}, {0.0f, 16.0f, 128}, {3.5f, 16.2f, 131}, {2.0f, 17.0f, 138},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.column));
        Technology* entry = tree.getEntry(matrix, orvek::core::Vector(c.row, c.column));
        if (c.cell < 0) {
            EXPECT_EQ(entry, nullptr);
        } else {
            // Rules out a match between two nulls in the comparison that follows.
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry, matrix[static_cast<std::size_t>(c.cell)]);
        }
    }
    // A shorter matrix never reads past its end.
    EXPECT_EQ(tree.getEntry(std::vector<Technology*>(3, nullptr), orvek::core::Vector(7.0f, 17.0f)), nullptr);
}

} // namespace
