#pragma once

namespace tarsune::world {
class Player;
class Statistics;
class World;
} // namespace tarsune::world

namespace tarsune::client::gui::world {

// The grade (0 to 5) whose line an advisor speaks, read from the figures the
// line names: the player's own figure of the category (research per turn,
// units, cities) and the category's latest score against the other
// factions', graded by the statistics' thresholds. A line never contradicts
// the numbers beside it:
// - grade 0 ("stand idle", "no army") only while the player's own figure is
//   0, and while it is 0 always;
// - with a figure but nothing to compare it with (no score of the player's
//   yet, no rival, or no rival with a score) the middle line, 3, in place of
//   the statistics' "best of all" for a comparison that was never made;
// - otherwise the statistics' grade, at least 1.
class AdviceGrade {
public:
    using Score = double (tarsune::world::Statistics::*)() const;

    static unsigned int of(const tarsune::world::World& world, const tarsune::world::Player& player, Score score,
                           double figure);
    static unsigned int research(const tarsune::world::World& world, const tarsune::world::Player& player);
    static unsigned int military(const tarsune::world::World& world, const tarsune::world::Player& player);
    static unsigned int economy(const tarsune::world::World& world, const tarsune::world::Player& player);
    // Whether the player has met a faction it could compare itself with: a
    // contact that is neither native nor defeated.
    static bool knowsRival(const tarsune::world::Player& player);

    // The line for no comparison.
    static constexpr unsigned int MIDDLE = 3;
};

} // namespace tarsune::client::gui::world
