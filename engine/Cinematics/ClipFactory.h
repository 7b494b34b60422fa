#pragma once

#include "engine/Cinematics/Clip.h"
#include "engine/Core/ResourceFactory.h"

namespace orvek::cinematics {

// Makes the clips of the clip manager.
class ClipFactory : public orvek::core::ResourceFactory<Clip> {
public:
    ClipFactory();
    ~ClipFactory() override;
};

} // namespace orvek::cinematics
