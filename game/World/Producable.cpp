/*
 * Passes construction on to the tiered base and supplies the default translated name, which
 * ignores the player.
 */
#include "game/World/Producable.h"

namespace tarsune::world {

Producable::Producable(orvek::core::LanguageManager& languageManager, const std::string& name,
                       const std::string& path)
    : TieredEntity(languageManager, name, path) {}

Producable::~Producable() = default;

std::string Producable::getTranslatedName(const Player* /*player*/) const {
    return getName();
}

} // namespace tarsune::world
