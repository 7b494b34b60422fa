#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace tarsune::world::ai {

// The greedy assignment shared by the move and deploy planners. Every
// (candidate, target) pair with a negative score is kept, the pairs are
// walked by ascending (score, candidate, target), and each free candidate is
// given to each target that is not full. execute returns true when the
// target takes nobody else.
void assignGreedily(std::size_t candidates, std::size_t targets,
                    const std::function<bool(std::size_t)>& isCandidate,
                    const std::function<double(std::size_t, std::size_t)>& evaluate,
                    const std::function<bool(std::size_t, std::size_t, double)>& execute);

} // namespace tarsune::world::ai
