#pragma once

#include <string>

#include "engine/Core/Resource.h"

namespace tarsune::world {

// A kind of terrain modification; its manager is created with the world and
// filled by nothing during loading.
class ModificationType : public orvek::core::Resource {
public:
    ModificationType(const std::string& name, const std::string& path);
    ~ModificationType() override;
};

} // namespace tarsune::world
