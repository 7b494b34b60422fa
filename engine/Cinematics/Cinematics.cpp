/*
 * Builds the clip factory first, because the manager gets a raw pointer to it, and tears both down
 * in the opposite order.
 */
#include "engine/Cinematics/Cinematics.h"

#include "engine/Cinematics/ClipManager.h"
#include "engine/Cinematics/FFmpeg/ClipFactory.h"

namespace orvek::cinematics {

Cinematics::Cinematics()
    : clipFactory(std::make_unique<ffmpeg::ClipFactory>()),
      clipManager(std::make_unique<ClipManager>(clipFactory.get())) {
    clipManager->addExtension(".mkv");
}

Cinematics::~Cinematics() {
    clipManager.reset();
    clipFactory.reset();
}

} // namespace orvek::cinematics
