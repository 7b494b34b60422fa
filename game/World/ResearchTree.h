#pragma once

#include <vector>

namespace orvek::core {
class Vector;
}

namespace tarsune::world {

class Technology;
class World;

// The research tree laid out per game from the world seed: every visible
// technology gets a cell of a grid of ROWS rows by COLUMNS columns (two
// columns per total tier), the research cost of its column, and one or two
// technologies of the column before it as prerequisites. Client and server
// build the same tree from the same seed, so the tree is never sent.
class ResearchTree {
public:
    static const int ROWS;
    static const int COLUMNS;
    // Columns per total tier.
    static const int SUB_SUB_TIERS;

    explicit ResearchTree(World& world);
    ~ResearchTree();
    ResearchTree(const ResearchTree&) = delete;
    ResearchTree& operator=(const ResearchTree&) = delete;

    // Reseeds the calling thread's generator with the world seed + 1337 and
    // rebuilds the matrix, the technologies' indices, costs and requirements.
    // The generator keeps the state the tree leaves.
    void generate();
    // Exactly one list per total tier, each with the visible technologies of
    // that tier in name order, their requirements cleared and their index set
    // to (-1, -1). A visible technology whose total tier has no columns takes
    // no cell either: it is reset the same way and left out with a warning.
    void generateTiers(std::vector<std::vector<Technology*>>& tiers) const;
    // Places the technologies of each tier at random in the 16 cells of its
    // two columns and sets their index and cost; the lists are emptied of the
    // placed ones.
    void generateMatrix(std::vector<std::vector<Technology*>>& tiers, std::vector<Technology*>& matrix) const;
    // Links every placed technology to the nearest technology of the column
    // before it, then at random to the diagonal neighbours there.
    void generateRequirements(const std::vector<Technology*>& matrix) const;
    // The technology at position (x the row, y the column) of the matrix, or
    // null outside the grid or in an empty cell.
    Technology* getEntry(const std::vector<Technology*>& matrix, const orvek::core::Vector& position) const;

    // The cell of row r and column c at index c * ROWS + r; empty before the
    // first generate.
    const std::vector<Technology*>& getMatrix() const { return matrix; }
    World& getWorld() const { return world; }

private:
    std::vector<Technology*> matrix;
    World& world;
};

} // namespace tarsune::world
