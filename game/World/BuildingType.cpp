#include "game/World/BuildingType.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string BuildingType::DIRECTORY = "Buildings/";

BuildingType::BuildingType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : Producable(languageManager, name, path) {
    load();
}

BuildingType::~BuildingType() = default;

void BuildingType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("building");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& BuildingType::getDirectory() const {
    return DIRECTORY;
}

} // namespace tarsune::world
