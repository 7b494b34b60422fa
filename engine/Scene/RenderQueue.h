#pragma once

#include <string>
#include <vector>

#include "engine/Scene/RenderQueueItem.h"

namespace orvek::video {
class Material;
class Video;
} // namespace orvek::video

namespace orvek::scene {

// One drawing stage of a scene's render pass. The scene empties it at the start
// of every pass, the tree adds pointers to the components' items, and the scene
// runs sort, bind, render and unbind. Sorted queues order by priority, then by
// material. A queue material, when set, is bound around all items with the
// identity model matrix. Render thread only.
class RenderQueue {
public:
    // An unknown material name leaves the queue without queue material.
    RenderQueue(orvek::video::Video& video, unsigned int id, const std::string& materialName);
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;
    virtual ~RenderQueue();

    // Identity model matrix and the queue material, when there is one.
    virtual void bind();
    // Orders the items by compareItems when the queue is sorted.
    virtual void sort();
    virtual void unbind();
    // Each item: the component's bind with the effective material, its render,
    // its unbind; nothing when disabled.
    virtual void render();

    unsigned int getID() const { return id; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }
    bool isSorted() const { return sorted; }
    void setSorted(bool value) { sorted = value; }
    // Empty or unknown names clear the queue material; nothing is reported.
    void setMaterial(const std::string& name);
    orvek::video::Material* getMaterial() const { return material; }
    orvek::video::Video& getVideo() const { return video; }

    void add(const RenderQueueItem& item) { items.push_back(&item); }
    void clear() { items.clear(); }
    const std::vector<const RenderQueueItem*>& getItems() const { return items; }

    // Smaller priority first; equal priorities by the address of the effective
    // material (null first), so that items of one material stay together.
    static bool compareItems(const RenderQueueItem* a, const RenderQueueItem* b);

protected:
    // The component's bind, render and unbind of each item, in the list's order.
    static void renderItems(const std::vector<const RenderQueueItem*>& list);

private:
    bool enabled;
    unsigned int id;
    std::vector<const RenderQueueItem*> items;
    orvek::video::Material* material;
    bool sorted;
    orvek::video::Video& video;
};

} // namespace orvek::scene
