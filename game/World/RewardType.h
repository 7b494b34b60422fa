#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

// One row of a reward table: a kind (the row's tag), a base amount, a
// variation around it and, for a technology, the technology's name.
class RewardType {
public:
    enum TYPE : std::uint8_t {
        CREDITS = 0,
        FOOD = 1,
        MINERALS = 2,
        POLLUTE = 3,
        RESEARCH = 4,
        TECHNOLOGY = 5,
        UNIT = 6,
        UNIT_DAMAGE = 7,
        UNIT_RANK = 8
    };

    // From one child of a "rewards" element; a tag that names no kind throws
    // "Invalid tag: ".
    explicit RewardType(const std::pair<const std::string, boost::property_tree::ptree>& row);

    // The kind of a row tag, or false for a tag that names none.
    static bool getTypeFromTag(const std::string& tag, std::uint8_t& type);

    double getBase() const { return base; }
    const std::string& getName() const { return name; }
    std::uint8_t getType() const { return type; }
    double getVariation() const { return variation; }

private:
    double base;
    std::string name;
    std::uint8_t type;
    double variation;
};

} // namespace tarsune::world
