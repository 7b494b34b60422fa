#pragma once

#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Scene/SimpleModel.h"
#include "game/World/Pathfinder.h"

namespace tarsune::world {
class Territory;
class Unit;
} // namespace tarsune::world

namespace tarsune::client::scene::overlay {

class OverlayView;

// The planned path of a unit of the controlling player as a band with a
// scrolling texture, and a turning counter wherever a turn's movement runs out.
class MovementLine : public orvek::scene::SimpleModel {
public:
    static constexpr const char* MESH = "Dynamic/MovementLine";

    // The quads marking the ends of turns along the path.
    class Counter : public orvek::scene::SimpleModel {
    public:
        static constexpr const char* MESH = "Overlay/MovementLineCounter";

        explicit Counter(OverlayView& view);
        void bind(orvek::video::Material* material) override;
        float getAngle() const { return angle; }
        void turn(float turns) { angle += turns; }

    private:
        float angle = 0.0f;
    };

    explicit MovementLine(OverlayView& view);

    // Shows the unit's path, leaves an unchanged one alone, or hides the line.
    void refresh(const tarsune::world::Unit* unit);
    void buildMesh();
    void buildCounterMesh();
    void update(unsigned int elapsed) override;
    void bind(orvek::video::Material* material) override;

    const std::vector<orvek::core::Vector>& getLinePoints() const { return linePoints; }
    std::vector<orvek::core::Vector>& getLinePoints() { return linePoints; }
    const std::vector<orvek::core::Vector>& getCounterPoints() const { return counterPoints; }
    std::vector<orvek::core::Vector>& getCounterPoints() { return counterPoints; }
    Counter& getCounter() const { return *counter; }
    float getTextureOffset() const { return textureOffset; }
    // How many times the band was built, for telling a rebuild from a kept line.
    unsigned int getBuildCount() const { return builds; }

private:
    void hide();

    std::vector<orvek::core::Vector> linePoints;
    Counter* counter;
    std::vector<orvek::core::Vector> counterPoints;
    const tarsune::world::Territory* target = nullptr;
    float textureOffset = 0.0f;
    std::string orderName;
    OverlayView& view;
    tarsune::world::Pathfinder::Path path;
    const tarsune::world::Territory* start = nullptr;
    const tarsune::world::Unit* unit = nullptr;
    unsigned int builds = 0;
};

} // namespace tarsune::client::scene::overlay
