#pragma once

#include <string>

#include "game/World/TieredEntity.h"

namespace tarsune::world {

// The base of what a city can produce. The translated name is the key under
// which a city keeps the production already invested in an item.
class Producable : public TieredEntity {
public:
    Producable(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~Producable() override;

    virtual std::string getTranslatedName(const Player* player) const;
};

} // namespace tarsune::world
