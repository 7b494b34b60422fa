#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/EntityManager.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/SimpleModel.h"

namespace tarsune::world {
class Territory;
}

namespace tarsune::client::scene {

class Heightfield;
class WorldScene;

// Draws the terrain, one mesh per territory cut from the world heightfield,
// and reports the territory under the mouse to its receivers.
class GroundView : public orvek::core::Messenger {
public:
    // One territory's ground model; binds the territory's mask tile for the terrain shader.
    class GroundModel : public orvek::scene::SimpleModel, public orvek::core::Entity {
    public:
        GroundModel(tarsune::world::Territory& territory, int maskTiles, WorldScene& scene);
        void bind(orvek::video::Material* material) override;
        // The "mask" uniform: (column, row, column mod 4, row mod 4), half a column more in odd rows.
        orvek::core::Vector getMaskUniform() const;
        tarsune::world::Territory& getTerritory() const { return territory; }

    private:
        tarsune::world::Territory& territory;
        int maskTiles;
    };

    // The data of every notification is the territory under the mouse, or null.
    struct Notification {
        enum TYPE : unsigned int {
            DOUBLE_CLICK = 0,
            MOVE = 1,
            LEFT_PRESS = 2,
            LEFT_RELEASE = 3,
            RIGHT_PRESS = 4,
            RIGHT_RELEASE = 5,
        };
    };

    using TickSource = std::function<unsigned int()>;

    // Models by territory ID; the table owns them.
    class ModelTable : public orvek::core::EntityManager<GroundModel> {
    public:
        const std::vector<GroundModel*>& getItems() const { return entities; }
    };

    explicit GroundView(WorldScene& scene);
    ~GroundView() override;

    void build();
    void buildMesh(const orvek::core::Vector& coordinates, const std::string& name);
    void buildMeshes();
    void buildMeshIndex(const std::string& name, float factor);
    void buildMeshIndices();
    void refresh(tarsune::world::Territory& territory);
    void onMessage(const orvek::core::Message& message) override;
    // Turns the current input event into a notification; always false.
    virtual bool handle();
    tarsune::world::Territory* getHoveredTerritory() const;

    GroundModel* getDepthModel(unsigned int id) const { return depthModels.contains(id); }
    GroundModel* getColorModel(unsigned int id) const { return colorModels.contains(id); }
    // The clock of the double-click test; Clock::getTicks unless set.
    void setTickSource(TickSource source) { ticks = std::move(source); }

    static unsigned int getIndex(const orvek::core::Vector& position);
    static std::string getMeshName(const tarsune::world::Territory& territory);

private:
    void removeModels(unsigned int id);

    ModelTable depthModels;
    Heightfield& heightfield;
    tarsune::world::Territory* lastReleasedTerritory = nullptr;
    unsigned int lastReleaseTime = 0;
    ModelTable colorModels;
    WorldScene& scene;
    TickSource ticks;
};

} // namespace tarsune::client::scene
