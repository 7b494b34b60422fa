#pragma once

namespace tarsune::world::ai {

// The two computer-player passes of a turn, as bit masks: the pre-pass runs
// before the players' own processing, the post-pass after units and
// territories, before the orders execute.
enum AIPass : unsigned int { PrePass = 1, PostPass = 2 };

} // namespace tarsune::world::ai
