#pragma once

#include <vector>

#include "engine/Core/Link.h"
#include "engine/Core/Watcher.h"
#include "engine/Scene/Container.h"

namespace orvek::scene {

class Camera;
class LightManager;
class RenderQueue;
class SceneFactory;
class UpdateQueue;

// The root container of a 3D scene and the place where its frame happens. It
// holds the engine modules its objects reach, the active camera, the light
// manager, the factory, the render and update queues indexed by number and the
// components waiting for deletion. render and update rebuild the queues from
// the tree and run them in ascending number; components registered for
// deletion go after the update pass. Main thread only.
class Scene : public Container, public orvek::core::Watcher {
public:
    // Core, audio and input may be null.
    Scene(orvek::video::Video& video, orvek::core::Core* core, orvek::audio::Audio* audio,
          orvek::input::Input* input);
    // Deletes the render queues, then the update queues (joining their
    // workers), the light manager, the factory, then the children. The active
    // camera stays with its owner.
    ~Scene() override;

    // The render pass: nothing without a camera; otherwise the camera's
    // matrices, the lights in eye space, the queues refilled from the visible
    // tree and run, then the display's default projection back.
    void render() override;
    // The update pass: the queues refilled from the progressive and visible
    // tree and run, then the deletion list worked off.
    void update(unsigned int elapsed) override;
    orvek::audio::Audio* getAudio() const override { return audio; }
    // Throws "Scene contains no core system." without one.
    orvek::core::Core& getCore() const override;
    // Throws "Scene contains no input system." without one.
    orvek::input::Input& getInput() const override;
    orvek::video::Video& getVideo() const override { return video; }
    // Clears every active render queue, then enlists the tree.
    void registerForRendering() override;

    Camera* getCamera() const { return camera; }
    // Not adopted: the caller keeps the camera; a camera deleted while active
    // leaves the scene without one.
    void setCamera(Camera* value);
    SceneFactory* getFactory() const { return factory; }
    LightManager* getLightManager() const { return lightManager; }

    // Stores the queue under its number and takes it over. A number already
    // taken refuses the queue with a warning and returns false: the caller
    // keeps (and deletes) it. Null is refused too.
    bool addRenderQueue(RenderQueue* queue);
    bool addUpdateQueue(UpdateQueue* queue);
    // Null for a number without a queue.
    RenderQueue* getRenderQueue(unsigned int id) const;
    UpdateQueue* getUpdateQueue(unsigned int id) const;

    // Deleted after the next update pass. A component registered again before
    // then, or one whose ancestor is registered too, is deleted once.
    // A component deleted in any other way before its turn (with its parent,
    // say) leaves the list and is not deleted again.
    void registerForDeletion(Component* component);
    // The registration of the scene itself, as of any component.
    using Container::registerForDeletion;
    const std::vector<Component*>& getDeletionList() const { return deletionList; }

    // A registered component being destroyed leaves the deletion list (and
    // the batch being deleted).
    void forgetWatched(const orvek::core::Watched& watched) override;

private:
    void clearQueues();
    void deleteRegistered();

    orvek::audio::Audio* audio;
    orvek::core::Link<Camera> camera;
    std::vector<RenderQueue*> activeRenderQueues;
    std::vector<UpdateQueue*> activeUpdateQueues;
    bool renderQueuesChanged;
    bool updateQueuesChanged;
    orvek::core::Core* core;
    std::vector<Component*> deletionList;
    // The components being deleted by deleteRegistered, or null.
    std::vector<Component*>* deletionBatch;
    SceneFactory* factory;
    orvek::input::Input* input;
    LightManager* lightManager;
    std::vector<RenderQueue*> renderQueues;
    std::vector<UpdateQueue*> updateQueues;
    orvek::video::Video& video;
};

} // namespace orvek::scene
