#include "game/World/OperationType.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string OperationType::DIRECTORY = "Operations/";

OperationType::OperationType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : Producable(languageManager, name, path) {
    load();
}

OperationType::~OperationType() = default;

void OperationType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("operation");
        setImage(root.get<std::string>("<xmlattr>.image", ""));
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& OperationType::getDirectory() const {
    return DIRECTORY;
}

bool OperationType::operator<(const OperationType& other) const {
    if (getTier() != other.getTier()) {
        return getTier() < other.getTier();
    }
    return getName() < other.getName();
}

} // namespace tarsune::world
