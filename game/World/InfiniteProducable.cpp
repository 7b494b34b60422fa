/*
 * Loads a standing producable from its file as part of construction and builds its hint from the
 * base hint, the description and a general note. A failed load leaves the constructor as an
 * exception, so no half-read object remains.
 */
#include "game/World/InfiniteProducable.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"

namespace tarsune::world {

const std::string InfiniteProducable::DIRECTORY = "InfiniteProducables/";
const std::string InfiniteProducable::CREDITS = "CreditsInf";
const std::string InfiniteProducable::GROWTH = "GrowthInf";

InfiniteProducable::InfiniteProducable(orvek::core::LanguageManager& languageManager, const std::string& name,
                                       const std::string& path)
    : Producable(languageManager, name, path) {
    // During construction this virtual call runs the version of this class, even if a derived
    // class overrides it.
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

std::string InfiniteProducable::getHint(const WorldParameters* parameters, const Player* player) const {
    std::string text = Producable::getHint(parameters, player);
    const std::string description = getDescription();
    if (!description.empty()) {
        text += "<br/>" + description;
    }
    // A null result leaves the note out together with its blank line, so the hint never ends in
    // empty breaks from here.
    if (const std::string* note = getLanguageManager().contains("GUI/StandingProducableNote")) {
        text += "<br/><br/>" + *note;
    }
    return text;
}

} // namespace tarsune::world
