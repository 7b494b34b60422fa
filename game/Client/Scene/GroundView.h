#pragma once

#include <cstdint>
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
    // The colour pass's index list of each mask tile (u, v): the quads of the
    // whole mesh that the terrain shader can show through that tile (all of
    // them without a usable mask texture).
    void buildColourIndices();
    void refresh(tarsune::world::Territory& territory);
    void onMessage(const orvek::core::Message& message) override;
    // Turns the current input event into a notification; always false.
    virtual bool handle();
    // Once a frame, after the camera moved: when the territory under the
    // pointer is no longer the one last reported, reports it again (MOVE).
    // The pointer is on the map only where the map took its last move and
    // inside the window; over a panel that took the move, or outside the
    // window, the map reports none. So what follows the pointer (the tile's
    // hint, the battle forecast) follows a camera that jumps under a resting
    // pointer and goes when the pointer leaves the map.
    void follow();
    // The territory under the pointer, none when the pointer is outside the
    // window; the ray must be set from the pointer first.
    tarsune::world::Territory* getHoveredTerritory() const;

    GroundModel* getDepthModel(unsigned int id) const { return depthModels.contains(id); }
    GroundModel* getColorModel(unsigned int id) const { return colorModels.contains(id); }
    // The clock of the double-click test; Clock::getTicks unless set.
    void setTickSource(TickSource source) { ticks = std::move(source); }

    static unsigned int getIndex(const orvek::core::Vector& position);
    static std::string getMeshName(const tarsune::world::Territory& territory);
    static std::string getColourIndicesName(unsigned int u, unsigned int v);
    // The index list a colour model draws: its mask tile's.
    static std::string getColourIndicesName(const GroundModel& model);

private:
    void removeModels(unsigned int id);
    void removeColourIndices();
    // Two triangles of the quad from cell (x, y) to (x + 1, y + 1) around the centre.
    static void appendQuad(std::vector<std::uint32_t>& indices, int x, int y);

    // Whether the point in window pixels lies inside the window.
    bool isInsideWindow(const orvek::core::Vector& point) const;
    // MOVE with the territory, which becomes the one reported.
    void report(tarsune::world::Territory* territory);

    ModelTable depthModels;
    Heightfield& heightfield;
    // Where the last mouse move that reached the map put the pointer, once
    // one did.
    orvek::core::Vector moveSeenAt;
    bool moveSeen = false;
    const tarsune::world::Territory* reported = nullptr;
    tarsune::world::Territory* lastReleasedTerritory = nullptr;
    unsigned int lastReleaseTime = 0;
    ModelTable colorModels;
    WorldScene& scene;
    TickSource ticks;
};

} // namespace tarsune::client::scene
