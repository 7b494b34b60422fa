#pragma once

#include <string>

namespace tarsune::core {

// The legal notices logged at start-up after the version banner.
class Legal {
public:
    Legal() = delete;

    static const std::string COPYRIGHT;
    static const std::string ALL_RIGHTS_RESERVED;
};

} // namespace tarsune::core
