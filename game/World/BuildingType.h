#pragma once

#include <string>

#include "game/World/Modifiers.h"
#include "game/World/Producable.h"

namespace tarsune::world {

class City;

// A building a city can produce, read from one file of "Buildings/" below
// "World/" (root element "building"): its upkeep, whether it may be sold, and
// a cooldown after which its cooldown modifiers grant operations again.
class BuildingType : public Producable {
public:
    static const std::string DIRECTORY;
    static const std::string DEFAULT_IMAGE;
    static const std::string HEADQUARTERS;
    static const std::string BLACK_HOLE_GENERATOR;
    static const std::string NUCLEAR_LAUNCH_CENTER;

    BuildingType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~BuildingType() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;
    std::string getStats(const WorldParameters* parameters, const Player* player) const override;

    unsigned int getCooldown() const { return cooldown; }
    const Modifiers& getCooldownModifiers() const { return cooldownModifiers; }
    double getUpkeep(const Player* player) const;
    bool isSellable() const { return sellable; }

    // Grants the cooldown modifiers' operations to the city's owner, bound to
    // the city and this building.
    void cooldownComplete(City& city);
    // The city's owner holds an operation this building granted in the city.
    bool isCharged(const City& city) const;

    bool operator<(const BuildingType& other) const { return getName() < other.getName(); }

private:
    unsigned int cooldown;
    Modifiers cooldownModifiers;
    bool sellable;
    unsigned int upkeep;
};

} // namespace tarsune::world
