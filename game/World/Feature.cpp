#include "game/World/Feature.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string Feature::DIRECTORY = "Features/";

Feature::Feature(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    load();
}

Feature::~Feature() = default;

void Feature::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("feature");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& Feature::getDirectory() const {
    return DIRECTORY;
}

} // namespace tarsune::world
