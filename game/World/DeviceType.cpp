#include "game/World/DeviceType.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string DeviceType::DIRECTORY = "Devices/";

DeviceType::DeviceType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path) {
    load();
}

DeviceType::~DeviceType() = default;

void DeviceType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("device");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& DeviceType::getDirectory() const {
    return DIRECTORY;
}

} // namespace tarsune::world
