#include "game/World/UnitType.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string UnitType::DIRECTORY = "Units/";

UnitType::UnitType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    load();
}

UnitType::~UnitType() = default;

void UnitType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("unit");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& UnitType::getDirectory() const {
    return DIRECTORY;
}

} // namespace tarsune::world
