#pragma once

#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Matrix.h"
#include "engine/Core/Sphere.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/RenderQueueItem.h"
#include "engine/Scene/UpdateQueueItem.h"

namespace orvek::audio {
class Audio;
}

namespace orvek::core {
class Core;
}

namespace orvek::input {
class Input;
}

namespace orvek::video {
class Material;
class Video;
} // namespace orvek::video

namespace orvek::scene {

class Container;
class Scene;
class SceneFactory;

// The base of every object of a 3D scene: a placement relative to the parent
// (position, rotation, scale) with the relative and absolute transformations
// derived from it, a bounding sphere, the visible, interactive and progressive
// flags, a default material, and the render and update queue registrations the
// scene enlists on every pass. The first three columns of the rotation are the
// front (x), left (y) and up (z) axes.
// A component never draws or updates on its own: the scene's queues call its
// bind, render, unbind and update. Main thread only; during an update pass a
// component's update may run on a worker thread and then changes only its own state.
class Component : public orvek::core::Component {
public:
    Component(Scene& scene, const orvek::core::Vector& position);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Leaves the parent first.
    ~Component() override;

    // Binds the material when it is not null.
    virtual void bind(orvek::video::Material* material);
    // Faces the point with the current up axis as reference.
    virtual void facePoint(const orvek::core::Vector& point);
    // Front towards the point, left and up completed from the given up vector;
    // all in the parent's coordinates.
    virtual void facePoint(const orvek::core::Vector& point, const orvek::core::Vector& up);
    // The scene's modules; getCore and getInput throw when the scene has none.
    virtual orvek::audio::Audio* getAudio() const;
    virtual orvek::core::Core& getCore() const;
    virtual orvek::input::Input& getInput() const;
    virtual orvek::video::Video& getVideo() const;
    // Computes the bounding sphere; nothing in the base.
    virtual void refreshBoundingSphere();
    // Relative = translation x scale x rotation (the scale along the parent's
    // axes); absolute = the parent's absolute x relative, or the relative alone
    // without a parent or with absolute coordinates.
    virtual void refreshTransformation();
    // Deletes the component after the scene's next update pass.
    virtual void registerForDeletion();
    // Hands every render item to the scene's queue of its number; items
    // without a queue are skipped.
    virtual void registerForRendering();
    // The same with the update items.
    virtual void registerForUpdating();
    // Unbinds the material when it is not null.
    virtual void unbind(orvek::video::Material* material);

    void setPosition(const orvek::core::Vector& value);
    void setRotation(const orvek::core::Matrix& value);
    void setScale(const orvek::core::Vector& value);
    // Only sets the field (and refreshes); containers call it.
    void setParent(Container* value);

    void setVisible(bool value) { visible = value; }
    void setInteractive(bool value) { interactive = value; }
    void setProgressive(bool value) { progressive = value; }
    // Takes effect at the next refresh.
    void setAbsoluteCoordinates(bool value) { absoluteCoordinates = value; }
    void setAutoRefreshTransformation(bool value) { autoRefreshTransformation = value; }

    void setBoundingSphere(const orvek::core::Sphere& value) { boundingSphere = value; }
    void setBoundingSphereOutdated() { boundingSphereOutdated = true; }
    // Recomputes the sphere first when it is outdated.
    const orvek::core::Sphere& getBoundingSphere();

    Scene& getScene() const { return scene; }
    Container* getParent() const { return parent; }
    SceneFactory& getFactory() const;
    const orvek::core::Vector& getPosition() const { return position; }
    const orvek::core::Matrix& getRotation() const { return rotation; }
    const orvek::core::Vector& getScale() const { return scale; }
    const orvek::core::Matrix& getRelativeTransformation() const { return relativeTransformation; }
    const orvek::core::Matrix& getTransformation() const { return transformation; }
    orvek::core::Vector getAbsolutePosition() const { return transformation.getTranslation(); }
    orvek::core::Matrix getAbsoluteRotation() const { return transformation.getRotation(); }
    // The axes of the rotation, and of the absolute transformation, with w = 1.
    orvek::core::Vector getFront() const { return axis(rotation, 0); }
    orvek::core::Vector getLeft() const { return axis(rotation, 1); }
    orvek::core::Vector getUp() const { return axis(rotation, 2); }
    orvek::core::Vector getAbsoluteFront() const { return axis(transformation, 0); }
    orvek::core::Vector getAbsoluteLeft() const { return axis(transformation, 1); }
    orvek::core::Vector getAbsoluteUp() const { return axis(transformation, 2); }
    bool isVisible() const { return visible; }
    bool isInteractive() const { return interactive; }
    bool isProgressive() const { return progressive; }
    bool isAbsoluteCoordinates() const { return absoluteCoordinates; }
    bool isAutoRefreshTransformation() const { return autoRefreshTransformation; }

    // An empty name clears the default material; any other is looked up in the
    // material registry, which throws for an unknown name (nothing changes then).
    void setMaterial(const std::string& name);
    orvek::video::Material* getMaterial() const { return material; }
    // The effective material of the first render item of that queue, or null.
    orvek::video::Material* getMaterial(unsigned int queue) const;

    // Appends a render item; the material name resolves as in setMaterial (an
    // empty name leaves the item to the default material). A second item in
    // the same queue draws the component twice there.
    void addToRenderQueue(unsigned int queue, const std::string& materialName, int priority);
    void addToUpdateQueue(unsigned int queue, int priority);
    // Drops the render items; the update items stay.
    void clearFromRenderQueues();
    const std::vector<RenderQueueItem>& getRenderQueueItems() const { return renderQueueItems; }
    const std::vector<UpdateQueueItem>& getUpdateQueueItems() const { return updateQueueItems; }

    void removeFromParent();

private:
    static orvek::core::Vector axis(const orvek::core::Matrix& matrix, unsigned int column);
    // The base computation, also run by the constructor.
    void computeTransformation();

    bool absoluteCoordinates;
    bool autoRefreshTransformation;
    orvek::core::Sphere boundingSphere;
    bool boundingSphereOutdated;
    bool interactive;
    orvek::video::Material* material;
    Container* parent;
    orvek::core::Vector position;
    bool progressive;
    orvek::core::Matrix relativeTransformation;
    std::vector<RenderQueueItem> renderQueueItems;
    orvek::core::Matrix rotation;
    orvek::core::Vector scale;
    Scene& scene;
    orvek::core::Matrix transformation;
    std::vector<UpdateQueueItem> updateQueueItems;
    bool visible;
};

} // namespace orvek::scene
