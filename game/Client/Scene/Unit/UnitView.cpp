/*
 * Ties the generic entity views to the three unit messages and builds a UnitGroup for each unit;
 * the factory captures the scene by reference, so it must stay alive.
 */
#include "game/Client/Scene/Unit/UnitView.h"

#include "game/Client/Scene/WorldScene.h"
#include "game/World/Unit.h"

namespace tarsune::client::scene::unit {

using tarsune::world::WorldMessage;

UnitView::UnitView(WorldScene& scene)
    : EntityViews(scene.getWorld(),
                  {WorldMessage::UNIT_CREATED, WorldMessage::UNIT_CHANGED, WorldMessage::UNIT_REMOVED},
                  [&scene](const tarsune::world::Unit& unit) { return new UnitGroup(unit, scene); }, true) {}

UnitView::~UnitView() = default;

} // namespace tarsune::client::scene::unit
