/*
 * Keeps queues in sparse tables indexed by their number and runs each frame's passes on dense
 * lists of the filled slots, gathered again only after a queue was added. Both passes take the
 * same path: empty the active queues, let the container tree enlist its components, then run the
 * queues one after another. Components to be deleted collect in a list that update works off last.
 * The scene watches the listed components, so one destroyed earlier drops out instead of being
 * deleted twice.
 */
#include "engine/Scene/Scene.h"

#include <algorithm>
#include <string>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/LightManager.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/UpdateQueue.h"
#include "engine/Video/Display.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

namespace {

// Stores the queue at its number unless the number is taken; true when stored.
template <typename Queue>
bool store(std::vector<Queue*>& table, Queue* queue, bool& changed, const char* kind) {
    if (queue == nullptr) {
        return false;
    }
    const unsigned int id = queue->getID();
    // The table grows just far enough and gaps stay null: a first queue numbered 20 makes 21
    // slots, 0 to 19 empty. Memory therefore follows the highest number, not the count of queues.
    if (id >= table.size()) {
        table.resize(static_cast<std::size_t>(id) + 1, nullptr);
    }
    if (table[id] != nullptr) {
        ORVEK_WARNING(std::string("A ") + kind + " queue with the number " + std::to_string(id) +
                      " exists already; the new one is not added.");
        return false;
    }
    table[id] = queue;
    // The active list is left alone here, so a queue added while a pass is running joins at the
    // next pass.
    changed = true;
    return true;
}

// Slot order is number order, so the active list comes out ascending without a sort.
template <typename Queue>
void collect(const std::vector<Queue*>& table, std::vector<Queue*>& active) {
    active.clear();
    for (Queue* queue : table) {
        if (queue != nullptr) {
            active.push_back(queue);
        }
    }
}

template <typename Queue>
Queue* lookUp(const std::vector<Queue*>& table, unsigned int id) {
    return id < table.size() ? table[id] : nullptr;
}

} // namespace

// The base receives a reference to a scene whose own members are not constructed yet, so it may
// keep the reference but not use them. Both changed flags start true to make the first passes
// collect their queues.
Scene::Scene(orvek::video::Video& video, orvek::core::Core* core, orvek::audio::Audio* audio,
             orvek::input::Input* input)
    : Container(*this, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      audio(audio),
      renderQueuesChanged(true),
      updateQueuesChanged(true),
      core(core),
      deletionBatch(nullptr),
      factory(nullptr),
      input(input),
      lightManager(nullptr),
      video(video) {
    factory = new SceneFactory(*this);
    lightManager = new LightManager();
}

Scene::~Scene() {
    clearQueues();
    lightManager->removeAll();
    delete lightManager;
    // The children are destroyed after this point, and a destructor that asks for the light
    // manager gets null.
    lightManager = nullptr;
    delete factory;
    factory = nullptr;
    // While the deletion list still exists for the children's destructors;
    // registered components outside the tree are let go.
    deleteChildren();
    // The watch has to end here, or the later destruction of such a component would notify a scene
    // that is gone.
    for (Component* component : deletionList) {
        component->removeWatcher(*this);
    }
    deletionList.clear();
}

void Scene::clearQueues() {
    for (RenderQueue* queue : renderQueues) {
        delete queue;
    }
    for (UpdateQueue* queue : updateQueues) {
        delete queue;
    }
    renderQueues.clear();
    updateQueues.clear();
    // The active lists hold the same pointers as the tables, so they are emptied without a second
    // delete.
    activeRenderQueues.clear();
    activeUpdateQueues.clear();
}

orvek::core::Core& Scene::getCore() const {
    if (core == nullptr) {
        ORVEK_THROW("Scene contains no core system.");
    }
    return *core;
}

orvek::input::Input& Scene::getInput() const {
    if (input == nullptr) {
        ORVEK_THROW("Scene contains no input system.");
    }
    return *input;
}

bool Scene::addRenderQueue(RenderQueue* queue) {
    return store(renderQueues, queue, renderQueuesChanged, "render");
}

bool Scene::addUpdateQueue(UpdateQueue* queue) {
    return store(updateQueues, queue, updateQueuesChanged, "update");
}

RenderQueue* Scene::getRenderQueue(unsigned int id) const {
    return lookUp(renderQueues, id);
}

UpdateQueue* Scene::getUpdateQueue(unsigned int id) const {
    return lookUp(updateQueues, id);
}

void Scene::registerForDeletion(Component* component) {
    // The search keeps a component in the list once, however often it is registered, and adds the
    // watcher only with the new entry.
    if (component != nullptr && std::find(deletionList.begin(), deletionList.end(), component) == deletionList.end()) {
        deletionList.push_back(component);
        component->addWatcher(*this);
    }
}

void Scene::registerForRendering() {
    // The old entries point to items inside components, and some of those components may have been
    // deleted since the last pass.
    for (RenderQueue* queue : activeRenderQueues) {
        queue->clear();
    }
    Container::registerForRendering();
}

void Scene::render() {
    if (camera == nullptr) {
        return;
    }
    camera->enable();
    lightManager->transformToEyeSpace();
    // This comes before the registration, which clears the active queues only; a new queue has to
    // be among them to be run in this pass.
    if (renderQueuesChanged) {
        collect(renderQueues, activeRenderQueues);
        renderQueuesChanged = false;
    }
    registerForRendering();
    for (RenderQueue* queue : activeRenderQueues) {
        queue->sort();
        queue->bind();
        queue->render();
        queue->unbind();
    }
    video.getDisplay()->setDefaultProjection();
}

void Scene::update(unsigned int elapsed) {
    if (updateQueuesChanged) {
        collect(updateQueues, activeUpdateQueues);
        updateQueuesChanged = false;
    }
    for (UpdateQueue* queue : activeUpdateQueues) {
        queue->clear();
    }
    registerForUpdating();
    for (UpdateQueue* queue : activeUpdateQueues) {
        queue->update(elapsed);
    }
    // Deletion waits until the last queue's update has returned, since the queues were filled with
    // work from the components of this pass.
    deleteRegistered();
}

// With a node, its grandchild and an unrelated component registered, the grandchild's walk up its
// parents meets the node, so only the node and the unrelated component become roots.
void Scene::deleteRegistered() {
    // The list may grow while it is worked off (a destructor registering
    // another component); those wait for the next pass.
    std::vector<Component*> list;
    list.swap(deletionList);
    // A descendant of another registered component goes with its ancestor.
    auto hasRegisteredAncestor = [&list](const Component* component) {
        for (const Container* parent = component->getParent(); parent != nullptr; parent = parent->getParent()) {
            if (std::find(list.begin(), list.end(), parent) != list.end()) {
                return true;
            }
        }
        return false;
    };
    std::vector<Component*> roots;
    for (Component* component : list) {
        if (!hasRegisteredAncestor(component)) {
            roots.push_back(component);
        }
    }
    // A destructor may delete another registered component; forget then
    // clears its place in the batch.
    deletionBatch = &roots;
    for (std::size_t index = 0; index < roots.size(); ++index) {
        Component* component = roots[index];
        // The slot is emptied before the delete, so the batch never points to a component under
        // destruction. Slots that forgetWatched has set to null pass through here too, where
        // delete does nothing.
        roots[index] = nullptr;
        delete component;
    }
    deletionBatch = nullptr;
}

// The null test covers batch slots already worked off. The batch gets nulls instead of being
// shortened because deleteRegistered is walking it by index at that moment.
void Scene::forgetWatched(const orvek::core::Watched& watched) {
    auto same = [&watched](const Component* component) {
        return component != nullptr && static_cast<const orvek::core::Watched*>(component) == &watched;
    };
    deletionList.erase(std::remove_if(deletionList.begin(), deletionList.end(), same), deletionList.end());
    if (deletionBatch != nullptr) {
        std::replace_if(deletionBatch->begin(), deletionBatch->end(), same, static_cast<Component*>(nullptr));
    }
}

void Scene::setCamera(Camera* value) {
    camera.set(value);
}

} // namespace orvek::scene
