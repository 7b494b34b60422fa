/*
 * Runs the base layer's loading, then sets the completion mark that the GUI asks for, and stops
 * loading when the object is destroyed.
 */
#include "game/Client/GUI/Data.h"

#include "engine/Core/Profiler.h"
#include "game/Client/Scene/Video.h"

namespace tarsune::client::gui {

Data::Data(orvek::audio::Audio& audio, orvek::cinematics::Cinematics& cinematics, orvek::video::Video& video,
           orvek::core::Core& core, tarsune::world::World& world)
    : tarsune::client::scene::Data(audio, cinematics, video, core, world) {}

Data::Data(orvek::audio::Audio& audio, orvek::cinematics::Cinematics& cinematics,
           tarsune::client::scene::Video& video, orvek::core::Core& core, tarsune::world::World& world)
    : tarsune::client::scene::Data(audio, cinematics, video, core, world) {}

Data::~Data() {
    // Done here while the object is still a whole Data; after this destructor a virtual call would
    // reach the base class's loadThreadMain().
    stopLoading();
}

void Data::loadThreadMain(const std::string& directory) {
    // The timer logs after loading has been marked complete.
    orvek::core::Profiler timer("Loading", true);
    // If this call throws, the completion mark below is not set.
    tarsune::client::scene::Data::loadThreadMain(directory);
    setLoadingComplete();
}

} // namespace tarsune::client::gui
