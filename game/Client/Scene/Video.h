#pragma once

#include <memory>

#include "engine/Video/Video.h"
#include "game/Client/Scene/HeightfieldManager.h"

namespace tarsune::client::scene {

// The client's video module: the engine's, with the heightfield stamps beside
// its resource managers.
class Video : public orvek::video::Video {
public:
    explicit Video(orvek::input::Input& input);
    ~Video();

    HeightfieldManager* getHeightfieldManager() const { return heightfieldManager.get(); }

private:
    std::unique_ptr<HeightfieldManager> heightfieldManager;
};

} // namespace tarsune::client::scene
