#pragma once

#include "engine/Cinematics/Clip.h"
#include "engine/Core/ResourceManager.h"

namespace orvek::cinematics {

// The video clips by name; it owns them (a clip still open closes itself when
// deleted) and builds them through a factory it does not own.
class ClipManager : public orvek::core::ResourceManager<Clip> {
public:
    explicit ClipManager(orvek::core::ResourceFactory<Clip>* factory);
    ~ClipManager() override;
};

} // namespace orvek::cinematics
