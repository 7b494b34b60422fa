#pragma once

#include <memory>
#include <string>

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/Component.h"
#include "game/Client/Scene/Scene.h"

namespace orvek::scene {
class Container;
class PerspectiveCamera;
class PointLight;
class ShadowMap;
class SimpleModel;
} // namespace orvek::scene

namespace orvek::video {
class FBO;
class Texture;
} // namespace orvek::video

namespace tarsune::world {
class UnitSpec;
class World;
} // namespace tarsune::world

namespace tarsune::client::scene {

namespace unit {
class Unit;
}

// The turning preview of one unit design on a ground disc, drawn into the
// texture "Dynamic/" + name for a GUI panel ("Workshop" for the unit
// workshop, "Portrait" for the selection panel).
class WorkshopScene : public Scene {
public:
    // Eases the camera toward its focus and zoom.
    class Updater : public orvek::scene::Component {
    public:
        explicit Updater(WorkshopScene& scene);
        void update(unsigned int elapsed) override;

    private:
        WorkshopScene& workshop;
    };

    static const orvek::core::Vector CAMERA_OFFSET;
    static const orvek::core::Vector LIGHT_OFFSET;

    WorkshopScene(tarsune::world::World& world, orvek::video::Video& video, orvek::core::Core* core,
                  orvek::audio::Audio* audio, orvek::input::Input* input, const std::string& name,
                  const orvek::core::Vector& dimension);
    ~WorkshopScene() override;

    // Shows the design in the colour; an equal design only takes the colour,
    // null shows the empty ground.
    void setUnitSpec(const tarsune::world::UnitSpec* spec, const orvek::core::Color& color);
    void render() override;
    // Runs the update queues, then turns the unit.
    void update(unsigned int elapsed) override;

    const orvek::core::Color& getColor() const { return color; }
    orvek::core::Vector getDimension() const;
    orvek::scene::PerspectiveCamera& getCamera() const { return *camera; }
    tarsune::world::World& getWorld() const { return world; }
    void setRotateUnit(bool value) { rotateUnit = value; }
    void setCameraClippingPlanes();
    void setFromDirectory();
    void setFromFile(const std::string& dataPath, const std::string& userPath);

    const orvek::core::Vector& getFocus() const { return focus; }
    const orvek::core::Vector& getFocusTarget() const { return focusTarget; }
    float getZoom() const { return zoom; }
    float getZoomTarget() const { return zoomTarget; }
    unit::Unit* getUnit() const { return unit.get(); }
    orvek::scene::SimpleModel& getGround() const { return *ground; }
    orvek::scene::Container& getUnitNode() const { return *unitNode; }
    orvek::scene::ShadowMap& getShadowMap() const { return *shadowMap; }
    orvek::scene::PointLight& getLight() const { return *light; }

private:
    void createShadowMap(const std::string& name);
    void createRenderQueues();
    void step(unsigned int elapsed);
    void turnUnit(unsigned int elapsed);

    std::unique_ptr<orvek::scene::PerspectiveCamera> camera;
    orvek::core::Color color;
    orvek::video::FBO* fbo = nullptr;
    orvek::core::Vector focus;
    orvek::core::Vector focusTarget;
    orvek::scene::SimpleModel* ground = nullptr;
    std::unique_ptr<orvek::scene::PointLight> light;
    orvek::scene::Container* unitNode = nullptr;
    bool rotateUnit = true;
    std::unique_ptr<orvek::scene::ShadowMap> shadowMap;
    orvek::video::Texture* texture = nullptr;
    std::unique_ptr<unit::Unit> unit;
    std::unique_ptr<tarsune::world::UnitSpec> unitSpec;
    Updater* updater = nullptr;
    float zoom = 1.0f;
    float zoomTarget = 1.0f;
    tarsune::world::World& world;
};

} // namespace tarsune::client::scene
