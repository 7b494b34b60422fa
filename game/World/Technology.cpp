#include "game/World/Technology.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string Technology::DIRECTORY = "Technologies/";

Technology::Technology(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    setForwardAttributesAndModifiersToRequiredTechnologies(false);
    load();
}

Technology::~Technology() = default;

void Technology::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("technology");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& Technology::getDirectory() const {
    return DIRECTORY;
}

bool Technology::addForwardingEntity(const TieredEntity& entity) {
    return forwardingEntities.insert(&entity).second;
}

} // namespace tarsune::world
