#include "game/World/Advancement.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string Advancement::DIRECTORY = "Advancements/";

Advancement::Advancement(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    load();
}

Advancement::~Advancement() = default;

void Advancement::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("advancement");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& Advancement::getDirectory() const {
    return DIRECTORY;
}

} // namespace tarsune::world
