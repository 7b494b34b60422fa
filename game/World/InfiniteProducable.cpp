#include "game/World/InfiniteProducable.h"

#include "engine/Core/Exception.h"

namespace tarsune::world {

const std::string InfiniteProducable::DIRECTORY = "InfiniteProducables/";
const std::string InfiniteProducable::CREDITS = "CreditsInf";
const std::string InfiniteProducable::GROWTH = "GrowthInf";

InfiniteProducable::InfiniteProducable(orvek::core::LanguageManager& languageManager, const std::string& name,
                                       const std::string& path)
    : Producable(languageManager, name, path) {
    load();
}

InfiniteProducable::~InfiniteProducable() = default;

void InfiniteProducable::load() {
    try {
        readPlainFile("infiniteProducable", nullptr);
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& InfiniteProducable::getDirectory() const {
    return DIRECTORY;
}

} // namespace tarsune::world
