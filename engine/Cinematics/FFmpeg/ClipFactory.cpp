/*
 * Makes clips that share the factory's one engine by reference, so the factory must outlive them.
 */
#include "engine/Cinematics/FFmpeg/ClipFactory.h"

#include "engine/Cinematics/FFmpeg/Clip.h"
#include "engine/Cinematics/FFmpeg/Engine.h"

namespace orvek::cinematics::ffmpeg {

ClipFactory::ClipFactory() : engine(std::make_unique<Engine>()) {}

// Defined here because unique_ptr needs the complete Engine type to delete it.
ClipFactory::~ClipFactory() = default;

orvek::cinematics::Clip* ClipFactory::createFromFile(const std::string& name, const std::string& path) {
    return new Clip(*engine, name, path);
}

} // namespace orvek::cinematics::ffmpeg
