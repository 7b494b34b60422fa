/*
 * Renders one unit design into its own texture, with a camera that glides and a unit that turns.
 * Setting a design replaces the unit and changes only the camera's targets; the updater then moves
 * focus and zoom toward them frame by frame. The unit itself is turned after the update queues
 * have run. Rendering redirects output to the scene's frame buffer and then gives the display
 * back. The scene borrows the shadow map's buffer and textures by name, so a WorldScene must have
 * registered them before this one is constructed.
 */
#include "game/Client/Scene/WorkshopScene.h"

#include <algorithm>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Math.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/LightManager.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/PointLight.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/ShadowMap.h"
#include "engine/Scene/ShadowRenderQueue.h"
#include "engine/Scene/SimpleModel.h"
#include "engine/Scene/UpdateQueue.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Unit/Unit.h"
#include "game/Client/Scene/Unit/UnitFactory.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitType.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

namespace {

const Vector ORIGIN(0.0f, 0.0f, 0.0f, 1.0f);
const Vector UP(0.0f, 0.0f, 1.0f, 1.0f);
const Vector START(0.0f, 0.0f, 32.0f, 1.0f);

// W is zeroed first so that it can't count toward the length, and set to 1 at the end to make the
// result a point again. The input must not be the zero vector.
Vector scaled(Vector v, float length) {
    v.setW(0.0f);
    v.normalize();
    v = v * length;
    v.setW(1.0f);
    return v;
}

} // namespace

// The direction (1, -1, 0.5) has length 1.5, so the camera stands at about (166.7, -166.7, 83.3)
// from its focus.
const Vector WorkshopScene::CAMERA_OFFSET = scaled(Vector(1.0f, -1.0f, 0.5f, 1.0f), 250.0f);
// Far enough out that the rays of this point light arrive almost parallel over the small ground
// disc.
const Vector WorkshopScene::LIGHT_OFFSET = scaled(Vector(1.0f, 0.0f, 1.0f, 1.0f), 1000000.0f);

WorkshopScene::Updater::Updater(WorkshopScene& scene) : orvek::scene::Component(scene, ORIGIN), workshop(scene) {}

// Runs inside the update pass, so it touches only the camera's values and leaves the unit node's
// rotation alone.
void WorkshopScene::Updater::update(unsigned int elapsed) {
    workshop.step(elapsed);
}

WorkshopScene::WorkshopScene(tarsune::world::World& world, orvek::video::Video& video, orvek::core::Core* core,
                             orvek::audio::Audio* audio, orvek::input::Input* input, const std::string& name,
                             const Vector& dimension)
    : Scene(video, core, audio, input), color(1.0f, 1.0f, 1.0f, 1.0f), focus(ORIGIN), focusTarget(ORIGIN),
      world(world) {
    using orvek::video::Texture;
    // The frame buffer gets its two textures by name, so both are registered before it is built.
    // The name must differ between scenes that exist together, or they would share these entries.
    texture = new Texture(video, "Dynamic/" + name, dimension, Texture::RGB8, Texture::LINEAR);
    video.getTextureManager()->set(texture);
    video.getTextureManager()->set(
        new Texture(video, "Dynamic/" + name + "Depth", dimension, Texture::DEPTH24, Texture::LINEAR));
    fbo = new orvek::video::FBO(video, name, "Dynamic/" + name, "Dynamic/" + name + "Depth");
    video.getFBOManager()->set(fbo);

    camera.reset(getFactory()->createPerspectiveCamera());
    // Focus and target start out equal, so the camera is at rest until a design is set.
    focus = START;
    focusTarget = START;
    camera->setPosition(focus + CAMERA_OFFSET);
    camera->facePoint(focus, UP);
    // Reads the aspect from the texture's size, so the texture has to exist by now.
    setCameraClippingPlanes();
    setCamera(camera.get());

    light.reset(new orvek::scene::PointLight(*this, ORIGIN));
    light->setPosition(LIGHT_OFFSET);
    getLightManager()->add(*light);

    // Comes before the render queues, which dereference the shadow map.
    createShadowMap(name);
    createUpdateQueues(WorldScene::UpdateQueueID::SERIAL,
                       {WorldScene::UpdateQueueID::PARALLEL, WorldScene::UpdateQueueID::WEAPON_EFFECTS});
    createRenderQueues();

    updater = new Updater(*this);
    addChild(updater);
    updater->addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);

    unitNode = new orvek::scene::Container(*this, ORIGIN);
    addChild(unitNode);
    ground = new orvek::scene::SimpleModel(*this, ORIGIN);
    // The ground hangs on the same node as the unit, so the two turn together.
    unitNode->addChild(ground);
    ground->setMesh("WorkshopGround");
    ground->setScale(Vector(1.2f, 1.2f, 1.2f, 1.0f));
    ground->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, "SimpleModelDepth", 0);
    ground->addToRenderQueue(WorldScene::RenderQueueID::OPAQUE, "WorkshopGround", 0);

    // Left to the end because it writes the colours into the light made above.
    setFromDirectory();
}

WorkshopScene::~WorkshopScene() {
    // The unit goes before the design: its weapons keep a pointer to the design they were built
    // from.
    unit.reset();
    unitSpec.reset();
    shadowMap.reset();
    // The manager is told before the light is freed, so it isn't left with a dangling entry.
    if (light != nullptr) {
        getLightManager()->remove(*light);
        light.reset();
    }
    setCamera(nullptr);
    camera.reset();
}

void WorkshopScene::createShadowMap(const std::string& name) {
    orvek::video::Video& video = getVideo();
    orvek::video::TextureManager& textures = *video.getTextureManager();
    shadowMap = std::make_unique<orvek::scene::ShadowMap>(*this, video.getFBOManager()->get("ShadowMap"),
                                                         textures.get("ShadowMapColor"),
                                                         textures.get("ShadowMapDepth"),
                                                         &textures.get("ShadowMapBuffer"));
    // The buffer is the one the map uses; the "Workshop" scene takes it at half scale, other names
    // at a quarter.
    const float scale = name == "Workshop" ? 0.5f : 0.25f;
    shadowMap->setScale(Vector(scale, scale, 0.0f, 1.0f));
    shadowMap->getLightCamera()->setPosition(LIGHT_OFFSET);
    shadowMap->getLightCamera()->facePoint(ORIGIN, UP);
    std::vector<Vector> corners;
    // The corners lie at 256 * 1.2 = 307.2 either way. The factor repeats the ground's scale, so
    // the two must change together.
    for (const auto& [x, y] : {std::pair{-256.0f, -256.0f}, {256.0f, -256.0f}, {256.0f, 256.0f}, {-256.0f, 256.0f}}) {
        corners.emplace_back(x * 1.2f, y * 1.2f, 0.0f, 1.0f);
    }
    shadowMap->coverPoints(corners);
}

void WorkshopScene::createRenderQueues() {
    addRenderQueue(new orvek::scene::ShadowRenderQueue(getVideo(), *shadowMap, WorldScene::RenderQueueID::SHADOW, ""));
    addRenderQueue(getFactory()->createRenderQueue(WorldScene::RenderQueueID::OPAQUE, "Opaque"));
    addRenderQueue(getFactory()->createRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Transparent"));
}

// Zoom widens the view: for a 512 by 256 texture at zoom 1 the planes are 0.5 to the sides and
// 0.25 up and down, and zoom 2 doubles both, which makes the unit look smaller. A texture of no
// height counts as square.
void WorkshopScene::setCameraClippingPlanes() {
    const Vector size = getDimension();
    const float aspect = size.getY() > 0.0f ? size.getX() / size.getY() : 1.0f;
    orvek::scene::Camera::ClippingPlanes planes = camera->getClippingPlanes();
    planes.left = -aspect * zoom / 4.0f;
    planes.right = aspect * zoom / 4.0f;
    planes.bottom = -zoom / 4.0f;
    planes.top = zoom / 4.0f;
    planes.near = 1.0f;
    planes.far = 5000.0f;
    camera->setClippingPlanes(planes);
}

Vector WorkshopScene::getDimension() const {
    return texture->getDimension();
}

void WorkshopScene::setFromDirectory() {
    setFromFile(getDataSettingsPath("WorkshopScene.xml"), getUserSettingsPath("WorkshopScene.xml"));
}

// A missing attribute makes the property tree throw, and colours read before it have then already
// been applied.
void WorkshopScene::setFromFile(const std::string& dataPath, const std::string& userPath) {
    const boost::property_tree::ptree tree = readSettingsFile(dataPath, userPath);
    light->setAmbientColor(Vector(tree.get<std::string>("workshopScene.light.<xmlattr>.ambientColor")));
    light->setDiffuseColor(Vector(tree.get<std::string>("workshopScene.light.<xmlattr>.diffuseColor")));
    light->setSpecularColor(Vector(tree.get<std::string>("workshopScene.light.<xmlattr>.specularColor")));
}

void WorkshopScene::setUnitSpec(const tarsune::world::UnitSpec* spec, const orvek::core::Color& value) {
    // Set before the comparison: weapons ask for the colour when they are drawn, so an equal
    // design is recoloured without a rebuild.
    color = value;
    if (spec != nullptr && unitSpec != nullptr && *spec == *unitSpec) {
        return;
    }
    // The previous design may have hidden the ground.
    ground->setVisible(true);
    if (unitSpec != nullptr) {
        if (unit != nullptr) {
            // The node must let go of the unit before it is freed below.
            unitNode->removeChild(unit.get());
        }
        focusTarget = START;
        zoomTarget = 1.0f;
        unit.reset();
        unitSpec.reset();
    }
    if (spec == nullptr) {
        return;
    }
    // The scene keeps its own copy, so the caller's design may change or go away, and the next
    // call has something to compare with.
    unitSpec = std::make_unique<tarsune::world::UnitSpec>(*spec);
    unit.reset(unit::UnitFactory::create(*unitSpec, *this));
    // A design the factory makes no model for leaves the ground alone.
    if (unit == nullptr) {
        return;
    }
    // Only the targets jump; the current focus and zoom follow gradually in step.
    focusTarget = unit->getFocus();
    zoomTarget = unit->getWorkshopZoomModifier();
    setCameraClippingPlanes();
    unitNode->addChild(unit.get());
    const tarsune::world::UnitType* type = unitSpec->getUnitType();
    ground->setVisible(type != nullptr && type->getModel().showGround);
}

void WorkshopScene::update(unsigned int elapsed) {
    orvek::scene::Scene::update(elapsed);
    turnUnit(elapsed);
}

// On the main thread after the pass: in the pass the unit's model works out
// its weapons' matrices from the node's transformation, which turning rewrites.
void WorkshopScene::turnUnit(unsigned int elapsed) {
    if (unit != nullptr && rotateUnit) {
        // The angle grows with the elapsed time, so the speed doesn't depend on the frame rate: 16
        // ms give -0.576 and 32 ms twice that.
        const orvek::core::Matrix turn = orvek::core::Math::getRotation(UP, -0.036f * static_cast<float>(elapsed));
        unitNode->setRotation(turn * unitNode->getRotation());
    }
}

void WorkshopScene::step(unsigned int elapsed) {
    // Each step covers a share of the remaining way: 16 ms give 0.04, so a zoom of 1 heading for 2
    // becomes 1.04. From 400 ms on the share is capped at 1, as a larger one would overshoot the
    // target.
    const float t = std::min(1.0f, static_cast<float>(elapsed) * 0.0025f);
    focus = focus + (focusTarget - focus) * t;
    focus.setW(1.0f);
    // The offset is constant, so the direction set in the constructor stays right and the camera
    // needs no new facing.
    camera->setPosition(focus + CAMERA_OFFSET);
    zoom += (zoomTarget - zoom) * t;
    setCameraClippingPlanes();
}

void WorkshopScene::render() {
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    fbo->bind();
    renderer.setViewport(ORIGIN, getDimension());
    renderer.clearColorAndDepthBuffer();
    orvek::scene::Scene::render();
    // A display buffer with a colour texture may differ in size from the screen, so the texture's
    // size is preferred and the resolution is the fallback.
    orvek::video::FBO& display = getVideo().getDisplay()->getFBO();
    const Vector size = display.getColorTexture(0) != nullptr ? display.getColorTexture(0)->getDimension()
                                                              : getVideo().getDisplay()->getResolution();
    renderer.setViewport(ORIGIN, size);
    display.bind();
}

} // namespace tarsune::client::scene
