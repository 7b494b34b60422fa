/*
 * Lays out the tree in three passes: technologies are sorted into tiers, drawn into a flat grid
 * stored column by column, and linked to the column before their own. The passes draw from the
 * calling thread's generator, which generate seeds first, so the number and order of draws belong
 * to the result. The passes also depend on each other: the first clears old links, and the second
 * sets the indices that the third measures distances with.
 */
#include "game/World/ResearchTree.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/Core/Logger.h"
#include "engine/Core/Rand.h"
#include "engine/Core/Vector.h"
#include "game/World/Requirements.h"
#include "game/World/Sorter.h"
#include "game/World/Technology.h"
#include "game/World/TieredEntity.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

// 18 columns at 2 per tier give 9 tiers, 0 to 8; with 8 rows each tier has 16 cells.
const int ResearchTree::ROWS = 8;
const int ResearchTree::COLUMNS = 18;
const int ResearchTree::SUB_SUB_TIERS = 2;

namespace {

const unsigned int SEED_OFFSET = 1337u;

// Removes element k by moving the last element into its place.
template <typename T>
T takeAt(std::vector<T>& list, std::size_t k) {
    // Needs k below the list's size. Taking k = 1 from {a, b, c, d} returns b and leaves {a, d,
    // c}, and later draws pick from that new order.
    T value = list[k];
    list[k] = list.back();
    list.pop_back();
    return value;
}

// A draw from 0 to size - 1 of the calling thread's generator.
std::size_t drawIndex(std::size_t size) {
    // The size must not be 0, or size - 1 wraps to a huge bound; callers loop only while their
    // list holds something.
    return orvek::core::getThreadRand()._get(0u, static_cast<unsigned int>(size - 1));
}

} // namespace

ResearchTree::ResearchTree(World& world) : world(world) {}

ResearchTree::~ResearchTree() = default;

void ResearchTree::generate() {
    // Unsigned arithmetic wraps, so the largest seeds start over at 0.
    orvek::core::getThreadRand().seed(world.getParameters().getSeed() + SEED_OFFSET);
    std::vector<std::vector<Technology*>> tiers;
    generateTiers(tiers);
    matrix.clear();
    generateMatrix(tiers, matrix);
    generateRequirements(matrix);
}

void ResearchTree::generateTiers(std::vector<std::vector<Technology*>>& tiers) const {
    const std::size_t tierCount = static_cast<std::size_t>(COLUMNS / SUB_SUB_TIERS);
    tiers.assign(tierCount, std::vector<Technology*>());
    // By name before any draw, so the display order never changes the tree.
    std::vector<Technology*> technologies = world.getSorter().getTechnologies();
    std::stable_sort(technologies.begin(), technologies.end(), Sorter::LessByName<Technology>());
    for (Technology* technology : technologies) {
        if (technology->isHidden()) {
            continue;
        }
        // Without this a second generate would add its links to those of the previous tree.
        technology->getRequirements().clear();
        technology->setIndex(orvek::core::Vector(-1.0f, -1.0f));
        const unsigned int tier = technology->getTotalTier();
        if (tier >= tierCount) {
            ORVEK_WARNING("Technology \"" + technology->getName() + "\" has total tier " + std::to_string(tier) +
                          ", beyond the research tree; it stays out of it.");
            continue;
        }
        tiers[tier].push_back(technology);
    }
}

void ResearchTree::generateMatrix(std::vector<std::vector<Technology*>>& tiers,
                                  std::vector<Technology*>& matrix) const {
    const std::size_t cellsPerTier = static_cast<std::size_t>(ROWS * SUB_SUB_TIERS);
    matrix.assign(static_cast<std::size_t>(ROWS * COLUMNS), nullptr);
    for (int column = 0; column < COLUMNS; column += SUB_SUB_TIERS) {
        const std::size_t tier = static_cast<std::size_t>(column / SUB_SUB_TIERS);
        std::vector<std::size_t> pool;
        for (std::size_t s = 0; s < cellsPerTier; ++s) {
            pool.push_back(s);
        }
        std::vector<std::size_t> cells;
        // Shuffles the offsets 0 to 15 ahead of the tier check, so a tier without technologies
        // takes these draws too.
        while (!pool.empty()) {
            cells.push_back(takeAt(pool, drawIndex(pool.size())));
        }
        if (tier >= tiers.size()) {
            continue;
        }
        std::vector<Technology*>& list = tiers[tier];
        // Ends with whichever runs out first: of 20 technologies in one tier 16 are placed and 4
        // stay in the list without a cell.
        while (!list.empty() && !cells.empty()) {
            Technology* technology = takeAt(list, drawIndex(list.size()));
            // Offsets 8 to 15 fall into the tier's second column: column 4 with offset 11 gives
            // cell 43, which is row 3 of column 5.
            const std::size_t cell = static_cast<std::size_t>(column * ROWS) + takeAt(cells, drawIndex(cells.size()));
            matrix[cell] = technology;
            const unsigned int row = static_cast<unsigned int>(cell % ROWS);
            const unsigned int cellColumn = static_cast<unsigned int>(cell / ROWS);
            technology->setIndex(orvek::core::Vector(static_cast<float>(row), static_cast<float>(cellColumn)));
            // The cost goes by the column, so two technologies of tier 2 can be priced for columns
            // 4 and 5.
            technology->setCost(Technology::getCost(cellColumn));
        }
    }
}

void ResearchTree::generateRequirements(const std::vector<Technology*>& matrix) const {
    const auto at = [this, &matrix](int row, int column) {
        return getEntry(matrix, orvek::core::Vector(static_cast<float>(row), static_cast<float>(column)));
    };
    // The main link: the nearest technology of the previous column.
    for (int column = 0; column < COLUMNS; ++column) {
        for (int row = 0; row < ROWS; ++row) {
            Technology* technology = at(row, column);
            if (technology == nullptr || column == 0) {
                continue;
            }
            std::vector<std::pair<double, Technology*>> candidates;
            for (int k = 0; k < ROWS; ++k) {
                Technology* previous = at(k, column - 1);
                if (previous == nullptr) {
                    continue;
                }
                // The distance is 1 in the same row, about 1.41 one row off and 2.24 two rows off.
                // A weight within 1% of 1 cannot swap different distances; it settles ties between
                // rows equally far above and below.
                const double distance = (technology->getIndex() - previous->getIndex()).getLength();
                const double weight = orvek::core::getThreadRand()._get(0.99, 1.01);
                candidates.emplace_back(weight * distance, previous);
            }
            std::sort(candidates.begin(), candidates.end(),
                      [](const std::pair<double, Technology*>& a, const std::pair<double, Technology*>& b) {
                          if (a.first != b.first) {
                              return a.first < b.first;
                          }
                          return a.second->getName() < b.second->getName();
                      });
            // With an empty previous column the technology gets no link here, nor a diagonal one
            // below.
            if (!candidates.empty()) {
                technology->getRequirements().addTechnology(*candidates.front().second);
            }
        }
    }
    // Diagonal links, never two that cross between the same two columns.
    for (int column = 0; column < COLUMNS; ++column) {
        for (int row = 0; row < ROWS; ++row) {
            Technology* technology = at(row, column);
            if (technology == nullptr) {
                continue;
            }
            Technology* above = at(row - 1, column - 1);
            Technology* beside = at(row, column - 1);
            Technology* below = at(row + 1, column - 1);
            Technology* upper = at(row - 1, column);
            Technology* lower = at(row + 1, column);
            // Row 3 linking up to row 2 would cross row 2's link down to row 3. The generator is
            // asked last, so a link already ruled out takes no draw; reordering these tests would
            // change the rest of the tree.
            if (above != nullptr &&
                !(upper != nullptr && beside != nullptr && upper->getRequirements().hasTechnology(*beside)) &&
                orvek::core::getThreadRand()._get(0, 1) == 0) {
                technology->getRequirements().addTechnology(*above);
            }
            // This loop has not reached the lower row yet, so the test relies on the main links,
            // which the first loop must have finished.
            if (below != nullptr &&
                !(lower != nullptr && beside != nullptr && lower->getRequirements().hasTechnology(*beside)) &&
                orvek::core::getThreadRand()._get(0, 1) == 0) {
                technology->getRequirements().addTechnology(*below);
            }
        }
    }
}

Technology* ResearchTree::getEntry(const std::vector<Technology*>& matrix,
                                   const orvek::core::Vector& position) const {
    const float x = position.getX();
    const float y = position.getY();
    // Negated so that NaN, which fails every comparison, gives null too; negative numbers never
    // reach the unsigned casts below.
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(ROWS) && y < static_cast<float>(COLUMNS))) {
        return nullptr;
    }
    const std::size_t cell = static_cast<std::size_t>(y) * ROWS + static_cast<std::size_t>(x);
    return cell < matrix.size() ? matrix[cell] : nullptr;
}

} // namespace tarsune::world
