#include "game/World/WeaponType.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string WeaponType::DIRECTORY = "Weapons/";

WeaponType::WeaponType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    load();
}

WeaponType::~WeaponType() = default;

void WeaponType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("weapon");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& WeaponType::getDirectory() const {
    return DIRECTORY;
}

} // namespace tarsune::world
