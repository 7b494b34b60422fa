/*
 * Creates the heightfield manager after the engine's video base and frees it before that base.
 */
#include "game/Client/Scene/Video.h"

namespace tarsune::client::scene {

Video::Video(orvek::input::Input& input)
    : orvek::video::Video(input), heightfieldManager(std::make_unique<HeightfieldManager>()) {}

Video::~Video() {
    heightfieldManager.reset();
}

} // namespace tarsune::client::scene
