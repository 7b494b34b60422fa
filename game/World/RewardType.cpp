/*
 * Reads one reward row from a property tree, turning its tag into a type through a fixed table and
 * taking the amounts and name from its attributes.
 */
#include "game/World/RewardType.h"

#include <cmath>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/DataReader.h"

namespace tarsune::world {

namespace {

struct Tag {
    const char* tag;
    std::uint8_t type;
};

// Tags match exactly, case included. A new type needs an entry here, or its rows are refused as
// invalid.
const Tag TAGS[] = {
    {"credits", RewardType::CREDITS},     {"food", RewardType::FOOD},
    {"minerals", RewardType::MINERALS},   {"pollute", RewardType::POLLUTE},
    {"research", RewardType::RESEARCH},   {"technology", RewardType::TECHNOLOGY},
    {"unit", RewardType::UNIT},           {"unitDamage", RewardType::UNIT_DAMAGE},
    {"unitRank", RewardType::UNIT_RANK},
};

} // namespace

bool RewardType::getTypeFromTag(const std::string& tag, std::uint8_t& type) {
    for (const Tag& entry : TAGS) {
        if (tag == entry.tag) {
            type = entry.type;
            return true;
        }
    }
    // The caller's type is left untouched here, so the result must be checked before using it.
    return false;
}

RewardType::RewardType(const std::pair<const std::string, boost::property_tree::ptree>& row)
    : base(0.0), type(CREDITS), variation(0.0) {
    try {
        if (!getTypeFromTag(row.first, type)) {
            ORVEK_THROW("Invalid tag: \"" + row.first + "\".");
        }
        base = DataReader::getDouble(row.second, "<xmlattr>.base", 0.0);
        // A variation is a distance around the base, whatever its sign.
        variation = std::fabs(DataReader::getDouble(row.second, "<xmlattr>.variation", 0.0));
        name = DataReader::getString(row.second, "<xmlattr>.name", "");
    } catch (const std::exception& error) {
        // Passes on the text of whatever failed above, so a bad attribute and a bad tag leave the
        // constructor the same way.
        ORVEK_THROW(error.what());
    }
}

} // namespace tarsune::world
