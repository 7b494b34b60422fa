#include "game/World/ArmorType.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string ArmorType::DIRECTORY = "Armors/";

ArmorType::ArmorType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    load();
}

ArmorType::~ArmorType() = default;

void ArmorType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("armor");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& ArmorType::getDirectory() const {
    return DIRECTORY;
}

} // namespace tarsune::world
