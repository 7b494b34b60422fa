#include "game/World/ResearchTree.h"

namespace tarsune::world {

ResearchTree::ResearchTree(World& world) : world(world) {}

ResearchTree::~ResearchTree() = default;

} // namespace tarsune::world
