#pragma once

#include <string>

#include "game/World/TieredEntity.h"

namespace tarsune::world {

class UnitSpec;

// One part of a unit spec, read from one file of "Armors/" below "World/" (root
// element "armor"); what it does is carried by its modifiers. "None" stands
// for no part and sorts first.
class ArmorType : public TieredEntity {
public:
    static const std::string DIRECTORY;
    static const std::string DEFAULT_IMAGE;
    static const std::string BEST;

    ArmorType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~ArmorType() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;
    std::string getStats(const WorldParameters* parameters, const Player* player) const override;

    // The armour's own change of a unit's power, in percent.
    double getPowerPercent(const Player* player) const;
    // Its own change of a unit's cost, in percent.
    double getCostPercent(const Player* player) const;

    // The power this armour adds to the unit spec: the unit spec with it less the unit spec
    // with "None".
    double getPower(const UnitSpec& spec, const Player* player) const;
    // The cost it adds to the unit spec: the unit spec's cost with it less the cost
    // with "None", under the parameters of the unit spec's world.
    double getCost(const UnitSpec& spec, const Player* player) const;
    using TieredEntity::getCost;

    bool operator==(const ArmorType& other) const { return this == &other; }
    // The display order: "None" first, "Best" last, the others by name.
    bool operator<(const ArmorType& other) const;
};

} // namespace tarsune::world
