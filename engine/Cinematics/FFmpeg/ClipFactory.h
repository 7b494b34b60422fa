#pragma once

#include <memory>
#include <string>

#include "engine/Cinematics/ClipFactory.h"

namespace orvek::cinematics::ffmpeg {

class Engine;

// Makes closed FFmpeg clips on the decoding engine it owns. createFromFile
// only allocates (no file access, no FFmpeg call), so the clip folder loads
// on any number of worker threads.
class ClipFactory : public orvek::cinematics::ClipFactory {
public:
    ClipFactory();
    // Deletes the engine, which stops and joins the decoder thread.
    ~ClipFactory() override;

    // Never null.
    orvek::cinematics::Clip* createFromFile(const std::string& name, const std::string& path) override;

    Engine& getEngine() const { return *engine; }

private:
    std::unique_ptr<Engine> engine;
};

} // namespace orvek::cinematics::ffmpeg
