#include "game/World/Faction.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/DataReader.h"

namespace tarsune::world {

const std::string Faction::DIRECTORY = "Factions/";

Faction::Faction(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path), native(false) {
    load();
}

Faction::~Faction() = default;

void Faction::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("faction");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        native = DataReader::getBool(root, "<xmlattr>.native", false);
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& Faction::getDirectory() const {
    return DIRECTORY;
}

} // namespace tarsune::world
