/*
 * Loads an advancement from its file and applies its one-time effects to a player. The constructor
 * loads at once, so a constructed object has its data or the exception has left the constructor.
 * Acquiring changes the player in a fixed order: food, minerals, operations, then actions.
 */
#include "game/World/Advancement.h"

#include <cmath>
#include <limits>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/DataReader.h"
#include "game/World/Player.h"

namespace tarsune::world {

const std::string Advancement::DIRECTORY = "Advancements/";
const std::string Advancement::DEFAULT_IMAGE = "Reports/ResearchComplete/Advancement";

Advancement::Advancement(orvek::core::LanguageManager& languageManager, const std::string& name,
                         const std::string& path)
    : TieredEntity(languageManager, name, path), duration(0) {
    load();
}

Advancement::~Advancement() = default;

void Advancement::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("advancement");
        duration = DataReader::getUnsignedInt(root, "<xmlattr>.duration", 0);
        setImage(root.get<std::string>("<xmlattr>.image", DEFAULT_IMAGE));
        // Only the two acquisition elements are handled here; each other child goes to the base
        // class.
        for (const auto& child : root) {
            if (child.first == "acquisitionActions") {
                acquisitionActions.load(child.second);
            } else if (child.first == "acquisitionModifiers") {
                acquisitionModifiers.load(child.second);
            } else {
                TieredEntity::load(child);
            }
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& Advancement::getDirectory() const {
    return DIRECTORY;
}

void Advancement::acquire(Player& player) {
    double food = player.getFood();
    acquisitionModifiers.modifyFood(food);
    // Toward zero, kept inside the range of the stored number.
    food = std::trunc(food);
    // Casting a double outside the range of int is undefined, so the clamp must come before the
    // cast. For example, 12.9 is stored as 12, -3.7 as -3 and 3000000000 as 2147483647.
    food = std::fmax(std::fmin(food, static_cast<double>(std::numeric_limits<int>::max())),
                     static_cast<double>(std::numeric_limits<int>::min()));
    player.setFood(static_cast<int>(food));
    double minerals = player.getMinerals();
    acquisitionModifiers.modifyMinerals(minerals);
    // No city or building is tied to these operations, hence the two nulls.
    acquisitionModifiers.modifyOperations(player, nullptr, nullptr);
    // A negative stock becomes 0, never a huge unsigned number.
    minerals = std::fmin(std::fmax(std::trunc(minerals), 0.0), static_cast<double>(std::numeric_limits<unsigned int>::max()));
    player.setMinerals(static_cast<unsigned int>(minerals));
    // Runs last, so the actions meet a player whose food and minerals are already updated.
    acquisitionActions.execute(player);
}

std::string Advancement::getStats(Player* /*player*/) const {
    return std::string();
}

} // namespace tarsune::world
