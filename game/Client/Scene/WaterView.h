#pragma once

#include <array>

#include "engine/Core/Messenger.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/Model.h"
#include "engine/Scene/RenderQueue.h"

namespace orvek::video {
class Shader;
class Texture;
} // namespace orvek::video

namespace tarsune::client::scene {

class WorldScene;

// The sea: one flat quad at the water height covering what the camera sees,
// drawn first into the mask texture "Dynamic/Water" and then onto the screen.
class WaterView : public orvek::scene::Container, public orvek::core::Messenger {
public:
    // The water surface; scrolls its sky and wave offsets and follows the frustum.
    class Model : public orvek::scene::Model {
    public:
        explicit Model(WorldScene& scene);

        void update(unsigned int elapsed) override;
        void bind(orvek::video::Material* material) override;
        void render() override;

        float getSkyOffset() const { return skyOffset; }
        float getWaterOffset() const { return waterOffset; }
        float getSkyTileWidth() const { return skyTileWidth; }
        float getSkyTileHeight() const { return skyTileHeight; }
        void setOffsets(float sky, float water) {
            skyOffset = sky;
            waterOffset = water;
        }
        void setSkyTile(float width, float height) {
            skyTileWidth = width;
            skyTileHeight = height;
        }
        const std::array<float, 12>& getQuad() const { return quad; }

        // The offset grown by the step and brought back into (0, 1]; a value of exactly 1 stays 1.
        static float wrap(float offset, float step);

    private:
        WorldScene& worldScene;
        float skyOffset = 0.0f;
        float skyTileHeight;
        float skyTileWidth;
        float waterOffset = 0.0f;
        std::array<float, 12> quad{};
    };

    // Draws the water quad into "Dynamic/Water", which it creates and removes.
    class MaskRenderQueue : public orvek::scene::RenderQueue {
    public:
        explicit MaskRenderQueue(WorldScene& scene);
        ~MaskRenderQueue() override;

        void bind() override;
        void unbind() override;

        orvek::video::Texture& getTexture() const { return *texture; }

    private:
        WorldScene& scene;
        orvek::video::Shader* shader;
        orvek::video::Texture* texture;
    };

    explicit WaterView(WorldScene& scene);
    ~WaterView() override;

    void onMessage(const orvek::core::Message& message) override;
    Model& getModel() const { return *model; }

private:
    Model* model;
    WorldScene& scene;
};

} // namespace tarsune::client::scene
