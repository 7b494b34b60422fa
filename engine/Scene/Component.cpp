/*
 * Derives a relative and an absolute transformation from position, rotation and scale, and keeps
 * the queue items that the register methods hand to the scene's queues. The placement setters
 * store their value and, while auto refresh is on, call the virtual refreshTransformation, which
 * lets a container pass the change down to its children. With auto refresh off, both matrices keep
 * their old values until refreshTransformation is called. The bounding sphere follows its own
 * outdated flag and is computed on reading.
 */
#include "engine/Scene/Component.h"

#include "engine/Scene/Container.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/UpdateQueue.h"
#include "engine/Video/Material.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

using orvek::core::Matrix;
using orvek::core::Vector;

Component::Component(Scene& scene, const Vector& position)
    : absoluteCoordinates(false),
      autoRefreshTransformation(true),
      boundingSphere(Vector(0.0f, 0.0f, 0.0f, 1.0f), 1.0f),
      boundingSphereOutdated(true),
      interactive(false),
      material(nullptr),
      parent(nullptr),
      position(position),
      progressive(true),
      scale(1.0f, 1.0f, 1.0f, 1.0f),
      scene(scene),
      visible(true) {
    // Calls the non-virtual computation, since an override in a derived class cannot be reached
    // while the base is still being constructed.
    computeTransformation();
}

Component::~Component() {
    releaseWatchers();
    // When a parent is still set, its removeChild calls back setParent(nullptr) here. A refresh
    // triggered by that runs the base version, because the derived parts are already destroyed.
    removeFromParent();
}

void Component::bind(orvek::video::Material* value) {
    if (value != nullptr) {
        value->bind();
    }
}

void Component::unbind(orvek::video::Material* value) {
    if (value != nullptr) {
        value->unbind();
    }
}

void Component::facePoint(const Vector& point) {
    facePoint(point, getUp());
}

void Component::facePoint(const Vector& point, const Vector& up) {
    Vector front = point - position;
    front.normalize();
    // Left is the negated front x up, and the new up is front x left, so the given up may be
    // tilted but must not be parallel to front. Front (1, 0, 0) with up (0, 0, 1) gives (0, -1,
    // 0), inverted to left (0, 1, 0), and up comes out as (0, 0, 1).
    Vector left = front.getCrossProduct(up);
    left.invert();
    left.normalize();
    Vector newUp = front.getCrossProduct(left);
    newUp.normalize();
    Matrix value;
    value.setColumn(0, Vector(front.getX(), front.getY(), front.getZ(), 0.0f));
    value.setColumn(1, Vector(left.getX(), left.getY(), left.getZ(), 0.0f));
    value.setColumn(2, Vector(newUp.getX(), newUp.getY(), newUp.getZ(), 0.0f));
    rotation = value;
    if (autoRefreshTransformation) {
        refreshTransformation();
    }
}

orvek::audio::Audio* Component::getAudio() const {
    return scene.getAudio();
}

orvek::core::Core& Component::getCore() const {
    return scene.getCore();
}

orvek::input::Input& Component::getInput() const {
    return scene.getInput();
}

orvek::video::Video& Component::getVideo() const {
    return scene.getVideo();
}

SceneFactory& Component::getFactory() const {
    return *scene.getFactory();
}

void Component::refreshBoundingSphere() {}

void Component::refreshTransformation() {
    computeTransformation();
}

void Component::computeTransformation() {
    const float factors[3] = {scale.getX(), scale.getY(), scale.getZ()};
    Matrix relative;
    for (unsigned int row = 0; row < 3; ++row) {
        for (unsigned int column = 0; column < 3; ++column) {
            // The factor goes by row, not by column, which scales along the parent's axes. After a
            // quarter turn about z, row 0 is (0, -1, 0); a scale x of 2 makes it (0, -2, 0), so
            // the component's left axis is the one stretched.
            relative.setEntry(row, column, rotation.getEntry(row, column) * factors[row]);
        }
        relative.setEntry(row, 3, position[static_cast<int>(row)]);
    }
    relative.setRow(3, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    relativeTransformation = relative;
    if (parent == nullptr || absoluteCoordinates) {
        transformation = relativeTransformation;
    } else {
        // Reads the parent's stored matrix, so the parent must have been refreshed before its
        // children.
        transformation = parent->getTransformation() * relativeTransformation;
    }
}

const orvek::core::Sphere& Component::getBoundingSphere() {
    // A sphere given to setBoundingSphere while the flag is set still passes through
    // refreshBoundingSphere on the next read, where an override may replace it.
    if (boundingSphereOutdated) {
        refreshBoundingSphere();
        boundingSphereOutdated = false;
    }
    return boundingSphere;
}

void Component::setPosition(const Vector& value) {
    position = value;
    if (autoRefreshTransformation) {
        refreshTransformation();
    }
}

void Component::setRotation(const Matrix& value) {
    rotation = value;
    if (autoRefreshTransformation) {
        refreshTransformation();
    }
}

void Component::setScale(const Vector& value) {
    scale = value;
    if (autoRefreshTransformation) {
        refreshTransformation();
    }
}

void Component::setParent(Container* value) {
    parent = value;
    if (autoRefreshTransformation) {
        refreshTransformation();
    }
}

void Component::registerForDeletion() {
    scene.registerForDeletion(this);
}

void Component::registerForRendering() {
    // The visible flag is not tested here; a container tests it before it calls this on a child.
    for (const RenderQueueItem& item : renderQueueItems) {
        if (RenderQueue* queue = scene.getRenderQueue(item.getQueue())) {
            queue->add(item);
        }
    }
}

void Component::registerForUpdating() {
    for (const UpdateQueueItem& item : updateQueueItems) {
        if (UpdateQueue* queue = scene.getUpdateQueue(item.getQueue())) {
            queue->add(item);
        }
    }
}

void Component::setMaterial(const std::string& name) {
    material = name.empty() ? nullptr : &getVideo().getMaterialManager()->get(name);
}

orvek::video::Material* Component::getMaterial(unsigned int queue) const {
    for (const RenderQueueItem& item : renderQueueItems) {
        if (item.getQueue() == queue) {
            return item.getMaterial();
        }
    }
    return nullptr;
}

void Component::addToRenderQueue(unsigned int queue, const std::string& materialName, int priority) {
    orvek::video::Material* itemMaterial =
        materialName.empty() ? nullptr : &getVideo().getMaterialManager()->get(materialName);
    renderQueueItems.emplace_back(queue, this, itemMaterial, priority);
}

void Component::addToUpdateQueue(unsigned int queue, int priority) {
    updateQueueItems.emplace_back(queue, this, priority);
}

void Component::clearFromRenderQueues() {
    renderQueueItems.clear();
}

void Component::removeFromParent() {
    if (parent != nullptr) {
        // removeChild sets parent back to null, so a second call does nothing.
        parent->removeChild(this);
    }
}

Vector Component::axis(const Matrix& matrix, unsigned int column) {
    // The column is not normalised: an absolute axis keeps the scale, so without a parent a
    // uniform scale of 2 gives a front of length 2.
    Vector result = matrix.getColumn(column);
    result.setW(1.0f);
    return result;
}

} // namespace orvek::scene
