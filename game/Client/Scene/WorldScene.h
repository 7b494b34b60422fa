#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/PointLight.h"
#include "game/Client/Scene/Scene.h"

namespace orvek::audio {
class Sound;
class SoundSource;
} // namespace orvek::audio

namespace orvek::scene {
class Container;
class PerspectiveCamera;
class ShadowMap;
} // namespace orvek::scene

namespace tarsune::world {
class World;
}

namespace tarsune::client::scene {

class BorderView;
class CameraManager;
class CullManager;
class ExplosionView;
class FogOfWarView;
class GridView;
class WaterView;
namespace overlay {
class OverlayView;
}
class GroundView;
class HeightfieldManager;
class IntersectionManager;
class PostEffects;
class Topography;

namespace operation {
class OperationView;
}
namespace unit {
class UnitView;
}
namespace feature {
class FeatureView;
}

// The 3D map of a running game: the camera and its manager, one light, the
// cull and intersection managers, the topography, the shadow map, one node
// per territory and the map's views. It defines the render and update
// queues every map object registers in.
class WorldScene : public Scene, public orvek::core::Messenger {
public:
    // The scene light, mixed between its clear and polluted colours.
    class Light : public orvek::scene::PointLight {
    public:
        Light(orvek::scene::Scene& scene, const orvek::core::Vector& position);

        orvek::core::Vector clearAmbientColor;
        orvek::core::Vector clearDiffuseColor;
        orvek::core::Vector clearSpecularColor;
        orvek::core::Vector pollutedAmbientColor;
        orvek::core::Vector pollutedDiffuseColor;
        orvek::core::Vector pollutedSpecularColor;
    };

    struct Notification {
        enum TYPE : unsigned int { SETTLED = 0 };
    };

    // The map's render queues.
    struct RenderQueueID {
        enum TYPE : unsigned int {
            SHADOW = 0,
            GROUND_DEPTH = 1,
            GROUND = 2,
            OPAQUE = 20,
            WATER_MASK = 21,
            WATER = 22,
            FISH = 23,
            ROADS = 24,
            VEGETATION = 25,
            OVERLAY = 26,
            OVERLAY_TOP = 27,
            EFFECTS = 40,
            POST_EFFECTS = 41,
            FOG_OF_WAR = 42,
        };
    };

    // The map's update queues.
    struct UpdateQueueID {
        enum TYPE : unsigned int { SERIAL = 10, PARALLEL = 20, WEAPONS = 21, WEAPON_EFFECTS = 22 };
    };

    // The stamps come from the client video module's heightfield manager.
    WorldScene(tarsune::world::World& world, orvek::video::Video& video, HeightfieldManager& heightfields,
               orvek::core::Core* core, orvek::audio::Audio* audio, orvek::input::Input* input);
    ~WorldScene() override;

    void build();
    void setFromDirectory();
    void setFromFile(const std::string& dataPath, const std::string& userPath);
    void setVisible(bool value);
    void setCameraClippingPlanes();
    void setPollutionIntensity(double intensity);

    bool handle() override;
    void update(unsigned int elapsed) override;
    void onMessage(const orvek::core::Message& message) override;

    orvek::scene::PerspectiveCamera& getCamera() const { return *camera; }
    CameraManager& getCameraManager() const { return *cameraManager; }
    CullManager& getCullManager() const { return *cullManager; }
    GroundView& getGroundView() const { return *groundView; }
    // The map's layers over the terrain: sea, borders, grid, overlays, fog of war.
    BorderView& getBorderView() const { return *borderView; }
    FogOfWarView& getFogOfWarView() const { return *fogOfWarView; }
    GridView& getGridView() const { return *gridView; }
    overlay::OverlayView& getOverlayView() const { return *overlayView; }
    WaterView& getWaterView() const { return *waterView; }
    // Map features: rocks, plants, cities, roads, improvements, effects and hives.
    feature::FeatureView& getFeatureView() const { return *featureView; }
    IntersectionManager& getIntersectionManager() const { return *intersectionManager; }
    PostEffects& getPostEffects() const { return *postEffects; }
    Light& getLight() const { return *light; }
    orvek::scene::ShadowMap* getShadowMap() const { return shadowMap.get(); }
    Topography& getTopography() const { return *topography; }
    tarsune::world::World& getWorld() const { return world; }
    orvek::scene::Container& getVisibleTerritoryNode() const { return *visibleTerritoryNode; }
    double getPollutionIntensity() const { return pollutionIntensity; }
    // The name of the ambient sound chosen for the view centre, empty for none.
    const std::string& getAmbientSoundName() const { return ambientSoundName; }
    // The sound chosen for the view centre, null for none or without audio.
    orvek::audio::Sound* getAmbientSound() const { return ambientSound; }
    // The two cross-fading ambient sources; none without an audio module.
    const std::vector<std::unique_ptr<orvek::audio::SoundSource>>& getAmbientSources() const {
        return ambientSources;
    }

    // Units, operations and explosions.
    unit::UnitView& getUnitView() const { return *unitView; }
    operation::OperationView& getOperationView() const { return *operationView; }
    ExplosionView& getExplosionView() const { return *explosionView; }

    orvek::scene::Container* getTerritoryNode(unsigned int id) const;
    std::size_t getTerritoryNodeCount() const { return territoryNodes.size(); }
    void addToTerritoryNode(unsigned int id, orvek::scene::Component* component);

    bool isStalling() const;
    orvek::core::Vector getWrappedTileDimension(const orvek::core::Vector& tiles) const;

    static const orvek::core::Vector& getCameraOffset();
    static float getCameraAngle();
    static const orvek::core::Vector& getLightOffset();
    static orvek::core::Vector getShadowMapDimensionFromShadowQuality(unsigned int quality);
    // The clipping planes for a display of that width and height.
    static void getClippingPlanes(float width, float height, float& left, float& right, float& bottom, float& top);

private:
    void createRenderQueues();
    void createShadowMap();
    void fitShadowMap();
    void cull();
    void setAmbientSound();
    void updateAmbientSound();
    void deleteTerritoryNode(orvek::scene::Container* node);

    orvek::audio::Sound* ambientSound = nullptr;
    std::string ambientSoundName;
    std::vector<std::unique_ptr<orvek::audio::SoundSource>> ambientSources;
    std::unique_ptr<BorderView> borderView;
    FogOfWarView* fogOfWarView = nullptr;
    std::unique_ptr<GridView> gridView;
    overlay::OverlayView* overlayView = nullptr;
    WaterView* waterView = nullptr;
    std::unique_ptr<orvek::scene::PerspectiveCamera> camera;
    CameraManager* cameraManager = nullptr;
    CullManager* cullManager = nullptr;
    std::unique_ptr<GroundView> groundView;
    std::unique_ptr<feature::FeatureView> featureView;
    std::unique_ptr<IntersectionManager> intersectionManager;
    Light* light = nullptr;
    PostEffects* postEffects = nullptr;
    double pollutionIntensity = 0.0;
    bool processingFinished = false;
    std::unique_ptr<orvek::scene::ShadowMap> shadowMap;
    std::vector<orvek::scene::Container*> territoryNodes;
    std::unique_ptr<Topography> topography;
    orvek::scene::Container* visibleTerritoryNode = nullptr;
    tarsune::world::World& world;
    // Units, operations and explosions.
    ExplosionView* explosionView = nullptr;
    std::unique_ptr<operation::OperationView> operationView;
    std::unique_ptr<unit::UnitView> unitView;
};

} // namespace tarsune::client::scene
