#pragma once

#include <memory>

namespace orvek::cinematics {

class ClipFactory;
class ClipManager;

// The engine's video-clip service: the clip manager (clips from ".mkv"
// files, closed until their user opens them) over the FFmpeg clip factory,
// which owns the one decoding engine. Creating the module starts no thread
// and reads no file.
class Cinematics {
public:
    Cinematics();
    Cinematics(const Cinematics&) = delete;
    Cinematics& operator=(const Cinematics&) = delete;
    // Deletes the clip manager with every clip, then the factory and with it
    // the decoding engine.
    ~Cinematics();

    ClipManager* getClipManager() const { return clipManager.get(); }

private:
    std::unique_ptr<ClipFactory> clipFactory;
    std::unique_ptr<ClipManager> clipManager;
};

} // namespace orvek::cinematics
