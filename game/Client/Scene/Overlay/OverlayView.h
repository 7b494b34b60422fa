#pragma once

#include <cstdint>
#include <list>
#include <utility>

#include "engine/Core/Entity.h"
#include "engine/Core/EntityManager.h"
#include "engine/Core/Messenger.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/SimpleModel.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::unit {
class UnitGroup;
}

namespace tarsune::client::scene::overlay {

class BufferRenderQueue;
class Confirmation;
class Grid;
class MovementArea;
class MovementLine;
class Selection;

// The marks of selection and orders over the ground: the selection ring, the
// reachable territories, the planned path, the grid, the target marker and
// the order confirmations. Its models are flat and drawn into the overlay
// texture; its copies of the territories' ground meshes lay that texture onto
// the terrain.
class OverlayView : public orvek::scene::Container, public orvek::core::Messenger {
public:
    // One territory's ground mesh drawn with the material "Overlay".
    class GroundModel : public orvek::scene::SimpleModel, public orvek::core::Entity {
    public:
        GroundModel(WorldScene& scene, unsigned int id);
    };

    static constexpr std::uint32_t FADE_TIME = 500;
    static constexpr float ZOOM = 1.1f;

    explicit OverlayView(WorldScene& scene);
    ~OverlayView() override;

    // The ring goes under the group and follows it as it moves, in the
    // colour of its unit's player's relation to the controller; null hides
    // it. A group that leaves the unit view takes the ring with it.
    void selectUnitGroup(const unit::UnitGroup* group);
    void showConfirmation(const tarsune::world::Unit& unit);
    void showGrid(bool visible);
    void showMovementArea(const tarsune::world::Unit* unit);
    void showMovementLine(const tarsune::world::Unit* unit);
    void showTarget(bool visible, bool valid);

    // Animation only: it changes the view's own models and no territory node.
    void update(unsigned int elapsed) override;
    // The node changes the last update asked for (the ring follows its
    // group's territory and stands under its members, expired confirmations
    // go); on the main thread after the update pass, when the groups have
    // moved for the frame.
    void applyNodeChanges();
    void onMessage(const orvek::core::Message& message) override;

    WorldScene& getWorldScene() const { return scene; }
    // The selected group while the unit view still holds it, else null.
    const unit::UnitGroup* getSelectedGroup() const;
    // The unit of the selected group, or null.
    const tarsune::world::Unit* getSelectedUnit() const;
    Selection& getSelection() const { return *selection; }
    orvek::scene::SimpleModel& getTargetMarker() const { return *targetMarker; }
    Grid& getGrid() const { return *grid; }
    MovementArea& getMovementArea() const { return *movementArea; }
    MovementLine& getMovementLine() const { return *movementLine; }
    GroundModel* getGroundModel(unsigned int id) const { return groundModels.contains(id); }
    const std::list<std::pair<Confirmation*, std::uint32_t>>& getConfirmations() const { return confirmations; }

    // Lays a marker flat on the map plane, facing up.
    static void turnFaceUp(orvek::scene::Component& component);

private:
    BufferRenderQueue* bufferRenderQueue = nullptr;
    std::list<std::pair<Confirmation*, std::uint32_t>> confirmations;
    Grid* grid = nullptr;
    orvek::core::EntityManager<GroundModel> groundModels;
    MovementArea* movementArea = nullptr;
    MovementLine* movementLine = nullptr;
    WorldScene& scene;
    // The selected group is kept by its unit's ID and looked up in the unit
    // view, so a group deleted before the selection was cleared is never read.
    bool groupSelected = false;
    unsigned int selectedGroupID = 0;
    Selection* selection = nullptr;
    orvek::scene::SimpleModel* targetMarker = nullptr;
};

} // namespace tarsune::client::scene::overlay
