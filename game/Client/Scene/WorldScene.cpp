/*
 * Builds and runs the map scene: camera, light, shadow map, render queues, territory nodes and the
 * views that fill them. A frame runs the update queues, hangs the nodes of the visible territories
 * under one parent, and then brings the pointer and the ambient sound up to date. Camera messages
 * move the light and the shadow map, while world messages change pollution colours and ambience or
 * note that processing has finished. Construction and destruction are order-bound, as the parts
 * look one another up through the scene. Territory nodes are indexed by territory id and lend the
 * views a place for their components without owning them.
 */
#include "game/Client/Scene/WorldScene.h"

#include <algorithm>
#include <cmath>

#include <boost/property_tree/ptree.hpp>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Sound.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/Core/Profiler.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/LightManager.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/ShadowMap.h"
#include "engine/Scene/ShadowRenderQueue.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/UpdateQueue.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/BorderView.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/ColorMix.h"
#include "game/Client/Scene/FogOfWarView.h"
#include "game/Client/Scene/GridView.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WaterView.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/ExplosionView.h"
#include "game/Client/Scene/Operation/OperationView.h"
#include "game/Client/Scene/Unit/UnitView.h"
#include "game/Client/Scene/Feature/FeatureView.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/HeightfieldManager.h"
#include "game/Client/Scene/IntersectionManager.h"
#include "game/Client/Scene/PostEffects.h"
#include "game/Client/Scene/Topography.h"
#include "game/World/Feature.h"
#include "game/World/Player.h"
#include "game/World/Pollution.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::scene {

using orvek::core::Vector;
using tarsune::world::WorldMessage;

namespace {

const Vector SCENE_ORIGIN(0.0f, 0.0f, 0.0f, 1.0f);
const Vector SCENE_UP(0.0f, 0.0f, 1.0f, 1.0f);

// Leaves W out of the length and returns a point with W at 1. It divides by the length unchecked,
// so the vector must not be zero; the callers here pass fixed directions.
Vector normalised(Vector v) {
    v.setW(0.0f);
    const float length = v.getLength();
    return Vector(v.getX() / length, v.getY() / length, v.getZ() / length, 1.0f);
}

// The shadow pass. When the frame is drawn straight into the window (no frame
// buffer object bound before the pass), the window and its viewport are
// bound again afterwards, as the shadow map only gives back a bound object.
class ShadowPass : public orvek::scene::ShadowRenderQueue {
public:
    ShadowPass(orvek::video::Video& video, orvek::scene::ShadowMap& shadowMap, unsigned int id)
        : orvek::scene::ShadowRenderQueue(video, shadowMap, id, "") {}

    void bind() override {
        // Read before the base class binds the shadow map's buffer, which would otherwise be what
        // is remembered.
        previous = getVideo().getRenderer()->getFBO();
        orvek::scene::ShadowRenderQueue::bind();
    }

    void unbind() override {
        orvek::scene::ShadowRenderQueue::unbind();
        orvek::video::Renderer& renderer = *getVideo().getRenderer();
        if (previous == nullptr) {
            renderer.setFBO(nullptr);
            const Vector resolution = getVideo().getDisplay()->getResolution();
            renderer.setViewport(Vector(0.0f, 0.0f), Vector(resolution.getX(), resolution.getY()));
        }
        // Turned on again on both paths, as the passes that follow may rely on it.
        renderer.setDepthTest(true);
    }

private:
    // Valid only between bind and unbind; null stands for drawing straight into the window.
    orvek::video::FBO* previous = nullptr;
};

} // namespace

// Light.

WorldScene::Light::Light(orvek::scene::Scene& scene, const Vector& position)
    : orvek::scene::PointLight(scene, position),
      clearAmbientColor(0.0f, 0.0f, 0.0f, 1.0f),
      clearDiffuseColor(0.0f, 0.0f, 0.0f, 1.0f),
      clearSpecularColor(0.0f, 0.0f, 0.0f, 1.0f),
      pollutedAmbientColor(0.0f, 0.0f, 0.0f, 1.0f),
      pollutedDiffuseColor(0.0f, 0.0f, 0.0f, 1.0f),
      pollutedSpecularColor(0.0f, 0.0f, 0.0f, 1.0f) {}

// Fixed geometry.

const Vector& WorldScene::getCameraOffset() {
    // Scaled to length 1, about (0, -0.625, 0.781): the camera looks from the south and from
    // above.
    static const Vector offset = normalised(Vector(0.0f, -1.0f, 1.25f, 1.0f));
    return offset;
}

float WorldScene::getCameraAngle() {
    // The angle between the level direction and the camera offset; its tangent is 1.25. It is
    // derived from the offset, so changing the offset changes both.
    static const float angle =
        orvek::core::Math::getVectorToVectorAngle(Vector(0.0f, -1.0f, 0.0f, 1.0f), getCameraOffset());
    return angle;
}

const Vector& WorldScene::getLightOffset() {
    // The direction (1, -0.5, 1) has length 1.5, which puts the light at about (66667, -33333,
    // 66667) from the focus. At that distance its rays are almost parallel across the view.
    static const Vector offset = normalised(Vector(1.0f, -0.5f, 1.0f, 1.0f)) * 100000.0f;
    return offset;
}

Vector WorldScene::getShadowMapDimensionFromShadowQuality(unsigned int quality) {
    switch (quality) {
    case 2:
        return Vector(2048.0f, 2048.0f, 0.0f, 1.0f);
    case 1:
        return Vector(1024.0f, 1024.0f, 0.0f, 1.0f);
    // Takes quality 0 and also anything above 2, so an out-of-range setting gives the smallest map
    // and not an error.
    default:
        return Vector(512.0f, 512.0f, 0.0f, 1.0f);
    }
}

void WorldScene::getClippingPlanes(float width, float height, float& left, float& right, float& bottom,
                                   float& top) {
    // The height is fixed and the width follows the window: 1920 by 1080 gives about 0.711 to each
    // side and 0.4 up and down. A window without height counts as square.
    const float aspect = height > 0.0f ? width / height : 1.0f;
    left = -0.4f * aspect;
    right = 0.4f * aspect;
    bottom = -0.4f;
    top = 0.4f;
}

// Construction.

WorldScene::WorldScene(tarsune::world::World& world, orvek::video::Video& video, HeightfieldManager& heightfields,
                       orvek::core::Core* core, orvek::audio::Audio* audio, orvek::input::Input* input)
    : Scene(video, core, audio, input), world(world) {
    // Two looping sources, so one sound can fade out while the next fades in. Without audio the
    // list stays empty, which updateAmbientSound checks for.
    if (audio != nullptr && audio->getMixer() != nullptr) {
        for (int i = 0; i < 2; ++i) {
            auto source = std::make_unique<orvek::audio::SoundSource>(*audio->getMixer(), nullptr);
            source->setRepeat(true);
            source->setVolumeGroup("Ambient");
            ambientSources.push_back(std::move(source));
        }
    }
    createUpdateQueues(UpdateQueueID::SERIAL,
                       {UpdateQueueID::PARALLEL, UpdateQueueID::WEAPONS, UpdateQueueID::WEAPON_EFFECTS});

    light = new Light(*this, SCENE_ORIGIN);
    addChild(light);
    // The camera's focus is not known yet, so the light starts relative to the origin; the MOVED
    // message corrects it.
    light->setPosition(getLightOffset());
    getLightManager()->add(*light);

    camera.reset(getFactory()->createPerspectiveCamera());
    camera->setPosition(getCameraOffset());
    camera->facePoint(SCENE_ORIGIN, SCENE_UP);
    setCameraClippingPlanes();
    setCamera(camera.get());

    // The camera manager and the intersection manager must both exist before createShadowMap,
    // which fits the map using the focus of the one and the frustum of the other.
    cameraManager = new CameraManager(*this);
    addChild(cameraManager);
    cullManager = new CullManager(*this);
    addChild(cullManager);
    topography = std::make_unique<Topography>(*this, heightfields);
    intersectionManager = std::make_unique<IntersectionManager>(*this);
    createShadowMap();
    // Follows the shadow map, because the shadow pass is added only if there is one.
    createRenderQueues();

    visibleTerritoryNode = new orvek::scene::Container(*this, SCENE_ORIGIN);
    addChild(visibleTerritoryNode);

    // The views, in this order: each registers with the world in its
    // constructor, so a territory's ground is refreshed before its features,
    // units and layers in every world message.
    groundView = std::make_unique<GroundView>(*this);
    featureView = std::make_unique<feature::FeatureView>(*this);
    unitView = std::make_unique<unit::UnitView>(*this);
    operationView = std::make_unique<operation::OperationView>(*this);
    waterView = new WaterView(*this);
    addChild(waterView);
    gridView = std::make_unique<GridView>(*this);
    borderView = std::make_unique<BorderView>(*this);
    // The explosion view sweeps burnt-out explosions in the serial queue.
    explosionView = new ExplosionView(*this);
    addChild(explosionView);
    postEffects = new PostEffects(*this);
    addChild(postEffects);
    overlayView = new overlay::OverlayView(*this);
    addChild(overlayView);
    fogOfWarView = new FogOfWarView(*this);
    addChild(fogOfWarView);

    // From here on camera messages reach onMessage, which uses the light and the shadow map made
    // above.
    cameraManager->addReceiver(this);
    // Needs the light and the post effects, as the settings are written into both.
    setFromDirectory();
    // The views made above have registered already, so they come before the scene among the
    // world's receivers.
    world.addReceiver(this);
    // A scene that isn't interactive picks no ambient sound, so the map starts out silent.
    setInteractive(false);
}

WorldScene::~WorldScene() {
    // --- Map features: their groups hang on the territory nodes.
    featureView.reset();
    // --- End of map features.
    borderView.reset();
    gridView.reset();
    // Units, operations and explosions leave the territory nodes before the nodes go.
    operationView.reset();
    unitView.reset();
    // Removed from the scene before it is deleted by hand; as a child it would otherwise be freed
    // a second time with the container, and only after the territory nodes had gone.
    if (explosionView != nullptr) {
        removeChild(explosionView);
        delete explosionView;
        explosionView = nullptr;
    }
    // End of units, operations and explosions.
    groundView.reset();
    topography.reset();
    // The scene lets go of the camera before it is freed.
    setCamera(nullptr);
    camera.reset();
    ambientSources.clear();
    // Detaches the nodes from their shared parent before the loop below frees them.
    visibleTerritoryNode->clearChildren();
    for (orvek::scene::Container* node : territoryNodes) {
        deleteTerritoryNode(node);
    }
    territoryNodes.clear();
    // Only the manager's entry is dropped here. The light is a child of the scene and is left to
    // it.
    if (light != nullptr) {
        getLightManager()->remove(*light);
    }
    shadowMap.reset();
    intersectionManager.reset();
}

void WorldScene::deleteTerritoryNode(orvek::scene::Container* node) {
    // Null is accepted and does nothing.
    if (node == nullptr) {
        return;
    }
    // Views own the node's children; the node only lends them a place.
    node->clearChildren();
    node->removeFromParent();
    delete node;
}

void WorldScene::createRenderQueues() {
    orvek::scene::SceneFactory& factory = *getFactory();
    // Without a shadow map the other passes still work; only this queue is left out.
    if (shadowMap != nullptr) {
        addRenderQueue(new ShadowPass(getVideo(), *shadowMap, RenderQueueID::SHADOW));
    }
    addRenderQueue(factory.createRenderQueue(RenderQueueID::GROUND_DEPTH, "GroundDepth"));
    orvek::scene::RenderQueue* ground = factory.createRenderQueue(RenderQueueID::GROUND, "Transparent");
    ground->setSorted(true);
    addRenderQueue(ground);
    addRenderQueue(factory.createRenderQueue(RenderQueueID::FISH, "Transparent"));
    addRenderQueue(factory.createRenderQueue(RenderQueueID::ROADS, "Transparent"));
    addRenderQueue(factory.createRenderQueue(RenderQueueID::VEGETATION, "Transparent"));
    orvek::scene::RenderQueue* opaque = factory.createRenderQueue(RenderQueueID::OPAQUE, "Opaque");
    opaque->setSorted(true);
    addRenderQueue(opaque);
    orvek::scene::RenderQueue* effects = factory.createRenderQueue(RenderQueueID::EFFECTS, "Transparent");
    effects->setSorted(true);
    addRenderQueue(effects);
    addRenderQueue(factory.createRenderQueue(RenderQueueID::POST_EFFECTS, ""));
    addRenderQueue(factory.createRenderQueue(RenderQueueID::FOG_OF_WAR, ""));
}

void WorldScene::createShadowMap() {
    const unsigned int quality =
        readSetting("ShadowQuality", 1u, 0u, [](const orvek::core::ConfigManager& settings, const std::string& name) {
            const int value = settings.getInt(name);
            // A negative setting becomes 0 here, as the cast would wrap it round to a huge number.
            return value < 0 ? 0u : static_cast<unsigned int>(value);
        });
    const Vector size = getShadowMapDimensionFromShadowQuality(quality);
    orvek::video::Video& video = getVideo();
    using orvek::video::Texture;
    // The names given to these textures and to the frame buffer are a contract: WorkshopScene
    // fetches them by the same strings.
    auto* color = new Texture(video, "ShadowMapColor", size, Texture::R32F, Texture::LINEAR);
    auto* buffer = new Texture(video, "ShadowMapBuffer", size, Texture::R32F, Texture::LINEAR);
    auto* depth = new Texture(video, "ShadowMapDepth", size, Texture::DEPTH24, Texture::NEAREST);
    video.getTextureManager()->set(color);
    video.getTextureManager()->set(buffer);
    video.getTextureManager()->set(depth);
    // Built after the registrations, since it refers to its textures by name.
    auto* fbo = new orvek::video::FBO(video, "ShadowMap", "ShadowMapColor", "ShadowMapDepth");
    video.getFBOManager()->set(fbo);
    shadowMap = std::make_unique<orvek::scene::ShadowMap>(*this, *fbo, *color, *depth, buffer);
    shadowMap->setScale(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    shadowMap->getLightCamera()->setPosition(getLightOffset());
    shadowMap->getLightCamera()->facePoint(SCENE_ORIGIN, SCENE_UP);
    fitShadowMap();
}

void WorldScene::fitShadowMap() {
    if (shadowMap == nullptr) {
        return;
    }
    // Covers the part of the ground the camera sees, so the map's resolution isn't spent outside
    // the view. The extent depends on the zoom, which is why ZOOMED calls this again.
    shadowMap->coverPoints(intersectionManager->getFrustumWithXYPlaneIntersection(Topography::GRID_BASE, 128.0f));
    // Comes after the fit, as a texel's size follows from the area covered. Moving in whole texels
    // keeps shadow edges from shimmering when the camera scrolls.
    shadowMap->snapToTexel(cameraManager->getFocus(), getLightOffset());
}

void WorldScene::setCameraClippingPlanes() {
    const Vector resolution = getVideo().getDisplay()->getResolution();
    // Starts from the camera's present planes and replaces the six values set here.
    orvek::scene::Camera::ClippingPlanes planes = camera->getClippingPlanes();
    getClippingPlanes(resolution.getX(), resolution.getY(), planes.left, planes.right, planes.bottom, planes.top);
    planes.near = 1.0f;
    planes.far = 5000.0f;
    camera->setClippingPlanes(planes);
}

// Building.

void WorldScene::build() {
    orvek::core::Profiler profiler("WorldScene::build", true);
    const std::size_t count = world.getTerritoryManager().getItems().size();
    // Emptied before nodes are deleted below, so the parent never holds a freed node; the next
    // cull fills it again.
    visibleTerritoryNode->clearChildren();
    // Nodes are reused between worlds and only the difference is made or deleted. Going from 10
    // territories to 8 deletes nodes 9 and 8 and keeps 0 to 7.
    while (territoryNodes.size() < count) {
        auto* node = new orvek::scene::Container(*this, SCENE_ORIGIN);
        node->setAutoRefreshTransformation(false);
        territoryNodes.push_back(node);
    }
    while (territoryNodes.size() > count) {
        deleteTerritoryNode(territoryNodes.back());
        territoryNodes.pop_back();
    }
    topography->build();
    groundView->build();
    // Sent by hand, since a new world leaves the camera where it is: the scene, as a receiver,
    // then places the light and shadow map and picks the ambient sound anew.
    cameraManager->sendMessage(CameraManager::Notification::MOVED, nullptr);
}

orvek::scene::Container* WorldScene::getTerritoryNode(unsigned int id) const {
    // The id is the index, so it must run from 0 without gaps. An id past the end, such as one
    // from a larger earlier world, gives null.
    return id < territoryNodes.size() ? territoryNodes[id] : nullptr;
}

void WorldScene::addToTerritoryNode(unsigned int id, orvek::scene::Component* component) {
    // An unknown id or a null component is passed over silently, so the caller can't tell that
    // nothing was attached. Ownership stays with the caller.
    if (orvek::scene::Container* node = getTerritoryNode(id); node != nullptr && component != nullptr) {
        node->addChild(component);
    }
}

// Settings.

void WorldScene::setFromDirectory() {
    setFromFile(getDataSettingsPath("WorldScene.xml"), getUserSettingsPath("WorldScene.xml"));
}

void WorldScene::setFromFile(const std::string& dataPath, const std::string& userPath) {
    // A missing attribute or section throws, and the values read before it stay in place.
    const boost::property_tree::ptree tree = readSettingsFile(dataPath, userPath);
    light->clearAmbientColor = Vector(tree.get<std::string>("worldScene.light.clear.<xmlattr>.ambientColor"));
    light->clearDiffuseColor = Vector(tree.get<std::string>("worldScene.light.clear.<xmlattr>.diffuseColor"));
    light->clearSpecularColor = Vector(tree.get<std::string>("worldScene.light.clear.<xmlattr>.specularColor"));
    light->pollutedAmbientColor = Vector(tree.get<std::string>("worldScene.light.polluted.<xmlattr>.ambientColor"));
    light->pollutedDiffuseColor = Vector(tree.get<std::string>("worldScene.light.polluted.<xmlattr>.diffuseColor"));
    light->pollutedSpecularColor =
        Vector(tree.get<std::string>("worldScene.light.polluted.<xmlattr>.specularColor"));
    postEffects->setFromPropertyTree(tree.get_child("worldScene.postEffects"));
    // The lines above change only the two ends of the mix. Applying the current intensity again is
    // what carries new settings into the light's active colours.
    setPollutionIntensity(world.getPollution().getIntensity());
}

void WorldScene::setPollutionIntensity(double intensity) {
    // Kept for readers of the scene; the post effects and the light are each given the value here,
    // so the two stay in step.
    pollutionIntensity = intensity;
    postEffects->setPollutionIntensity(intensity);
    const float i = static_cast<float>(intensity);
    light->setAmbientColor(mixColors(light->clearAmbientColor, light->pollutedAmbientColor, i));
    light->setDiffuseColor(mixColors(light->clearDiffuseColor, light->pollutedDiffuseColor, i));
    light->setSpecularColor(mixColors(light->clearSpecularColor, light->pollutedSpecularColor, i));
}

void WorldScene::setVisible(bool value) {
    orvek::scene::Component::setVisible(value);
    if (value) {
        // No frame updates the scene while it is hidden, so the choice of sound may be out of date
        // when it is shown.
        setAmbientSound();
    }
}

// Frames.

void WorldScene::update(unsigned int elapsed) {
    // A hidden scene does no work at all. A finished processing stays noted, so SETTLED is sent
    // after the scene is shown again.
    if (!isVisible()) {
        return;
    }
    orvek::scene::Scene::update(elapsed);
    // Map layers: the overlay's node changes, on the main thread after the parallel pass.
    overlayView->applyNodeChanges();
    // Runs after the queues so that the tree follows this frame's visibility, and outside the pass
    // because it changes the scene's children.
    cull();
    // The camera may have moved under a resting pointer.
    groundView->follow();
    updateAmbientSound();
    if (processingFinished && !isStalling()) {
        // Cleared before sending: if a receiver causes another processing to finish, the new mark
        // isn't wiped out. SETTLED thus goes out once per mark, on the first frame that isn't
        // stalled.
        processingFinished = false;
        sendMessage(Notification::SETTLED, nullptr);
    }
}

void WorldScene::cull() {
    // The parent is rebuilt every frame. Clearing only detaches the nodes, which stay alive in
    // territoryNodes.
    visibleTerritoryNode->clearChildren();
    const std::set<unsigned int>& visible = cullManager->getVisibilitySet();
    // The set is ordered, so this adds the highest id first: 2, 5 and 9 are added as 9, 5, 2.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        if (orvek::scene::Container* node = getTerritoryNode(*it)) {
            visibleTerritoryNode->addChild(node);
        }
    }
}

bool WorldScene::handle() {
    // The ray is renewed first, so the ground view works with the pointer's present position.
    intersectionManager->setRayFromMousePosition();
    return groundView->handle();
}

bool WorldScene::isStalling() const {
    // World processing always counts as stalling. Otherwise only units and operations in view do,
    // so activity out of sight doesn't hold back SETTLED.
    if (world.isProcessing()) {
        return true;
    }
    return cullManager->hasVisibleUnitOrOperationWithStallingState();
}

Vector WorldScene::getWrappedTileDimension(const Vector& tiles) const {
    const Vector& dimension = world.getParameters().getDimension();
    // Works along one axis. An empty map or a tile size of 0 or less gives 0, which avoids the
    // division.
    auto side = [](float territories, float tile, float unitSize) {
        if (territories <= 0.0f || tile <= 0.0f) {
            return 0.0f;
        }
        // Rounds to a whole number of repeats so the pattern meets itself where the map wraps. For
        // 10 territories and a tile of 3 that is 3 repeats of 2560 / 3, about 853 units, where an
        // unadjusted tile would be 768. A tile of 30 rounds to 0 repeats and is raised to 1, which
        // stretches it over the whole 2560.
        const float count = std::max(1.0f, std::round(territories / tile));
        return territories * unitSize / count;
    };
    // A territory measures 256 units across, but its rows are 222 apart, so the axes are worked
    // out separately.
    return Vector(side(dimension.getX(), tiles.getX(), 256.0f), side(dimension.getY(), tiles.getY(), 222.0f), 0.0f,
                  1.0f);
}

// Messages.

void WorldScene::onMessage(const orvek::core::Message& message) {
    // The sender is checked before the type, since the two senders number their messages
    // independently and equal numbers may mean different things.
    if (message.getSender() == cameraManager) {
        if (message.getType() == CameraManager::Notification::MOVED) {
            // Light and focus move together by a fixed offset, so the direction of the light stays
            // the same across the map.
            light->setPosition(cameraManager->getFocus() + getLightOffset());
            // Refreshed at once, so a frame drawn before the next update pass already uses the new
            // place.
            light->refreshTransformation();
            if (shadowMap != nullptr) {
                shadowMap->getLightCamera()->setPosition(light->getPosition());
                // Scrolling only moves the covered area, so a snap is enough here and the costlier
                // fit is left to ZOOMED.
                shadowMap->snapToTexel(cameraManager->getFocus(), getLightOffset());
            }
            setAmbientSound();
        } else if (message.getType() == CameraManager::Notification::ZOOMED) {
            fitShadowMap();
        }
        return;
    }
    if (message.getSender() != &world) {
        return;
    }
    switch (message.getType()) {
    case WorldMessage::POLLUTION_CHANGED:
        setPollutionIntensity(world.getPollution().getIntensity());
        break;
    case WorldMessage::TERRITORY_CHANGED:
        // The territory under the camera may be the one that changed, with a new sound or newly
        // explored.
        setAmbientSound();
        break;
    case WorldMessage::PROCESSING_FINISHED:
        // Only noted here: animations may still be running, so update decides when the map has
        // settled.
        processingFinished = true;
        break;
    default:
        break;
    }
}

void WorldScene::setAmbientSound() {
    // Decides what should play, while updateAmbientSound does the playing. Clearing first makes
    // every early return below mean silence, and a sound still running is then faded out.
    ambientSound = nullptr;
    ambientSoundName.clear();
    if (!isInteractive() || cameraManager == nullptr || !world.hasController()) {
        return;
    }
    const Vector coordinates = Topography::getTerritoryCoordinatesByPosition(cameraManager->getCenterPosition());
    const tarsune::world::Territory* territory = world.getTerritoryManager().containsByCoordinates(coordinates);
    // Having explored the territory is enough here, unlike weapon sounds, which need present
    // sight.
    if (territory == nullptr || !world.getController().hasExploredTerritory(*territory)) {
        return;
    }
    const std::string name = territory->getAmbientSound();
    if (name.empty()) {
        return;
    }
    // Stored before the audio checks, so the name is known even when there is no audio to play it.
    ambientSoundName = name;
    orvek::audio::Audio* audio = getAudio();
    if (audio == nullptr || audio->getSoundManager() == nullptr) {
        return;
    }
    ambientSound = audio->getSoundManager()->contains(name);
    if (ambientSound == nullptr) {
        ORVEK_WARNING("No ambient sound \"" + name + "\" for " + territory->getCoordinatesString() + ".");
        // Name and sound are cleared together, so an unknown sound isn't reported as chosen.
        ambientSoundName.clear();
    }
}

void WorldScene::updateAmbientSound() {
    if (ambientSources.empty()) {
        return;
    }
    bool playing = false;
    for (const auto& source : ambientSources) {
        // Looks for a source already on the wanted sound, so that it keeps playing without a
        // restart when the camera moves between territories that share it.
        if (ambientSound != nullptr && source->isPlaying() && source->getSound() == ambientSound) {
            // Volume falls as the zoom value rises: 1 at ZOOM_MIN, 0.75 at a quarter above it.
            source->setVolume((CameraManager::ZOOM_MIN + 1.0f) - cameraManager->getZoom());
            playing = true;
            break;
        }
    }
    // Does the cross-fade. A source on another sound is faded out and skipped while it still
    // plays, and an idle one takes the new sound. If both are busy, the new sound waits for a
    // later frame.
    for (const auto& source : ambientSources) {
        if (source->getSound() != ambientSound) {
            // A stopped source has nothing to fade: a fade set on it would
            // still be running when it next fades in, and end it.
            if (source->isPlaying() && !source->isFadingOut() && !source->isFadingIn()) {
                source->fadeOut(1.0);
            }
            if (source->isPlaying()) {
                continue;
            }
        }
        // Also restarts a source that holds the wanted sound but has stopped. The flag keeps the
        // second source from starting the same sound.
        if (!playing && ambientSound != nullptr && !source->isPlaying()) {
            source->setSound(ambientSound);
            source->setVolume((CameraManager::ZOOM_MIN + 1.0f) - cameraManager->getZoom());
            source->fadeIn(1.0);
            playing = true;
        }
    }
}

} // namespace tarsune::client::scene
