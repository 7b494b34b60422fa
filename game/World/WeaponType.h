#pragma once

#include <string>
#include <unordered_map>

#include "game/World/TieredEntity.h"
#include "game/World/WeaponBranches.h"

namespace tarsune::world {

class UnitSpec;

// The weapon of a unit spec, read from one file of the folder "Weapons/"
// below "World/" (root element "weapon"): its category, the band of tile
// distances it strikes at, the explosion of its hits and one branch per unit
// category that can mount it. What it adds to power and cost is carried by
// its modifiers; "None" stands for no weapon.
class WeaponType : public TieredEntity {
public:
    enum CATEGORY : unsigned int {
        ARTILLERY = 0,
        AUTOMATIC = 1,
        CANNON = 2,
        FLAK = 3,
        FLAME = 4,
        LASER = 5,
        MISSILE = 6,
        NONE = 7,
        SNIPER = 8,
        ACID = 9
    };
    enum EXPLOSION : unsigned int { DEFAULT = 1, ACID_EXPLOSION = 2 };

    static const std::string DIRECTORY;
    static const std::string DEFAULT_IMAGE;
    static const std::unordered_map<std::string, CATEGORY> CATEGORY_MAP;
    static const std::unordered_map<std::string, EXPLOSION> EXPLOSION_MAP;
    static const std::unordered_map<unsigned int, unsigned int> SORT_MAP;

    WeaponType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~WeaponType() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    std::string getDescription() const override;
    const std::string& getDirectory() const override;
    // The icon of the branch first by name; without branches the icon of the
    // file's common part.
    std::string getIcon() const override;
    std::string getStats(const WorldParameters* parameters, const Player* player) const override;

    CATEGORY getCategory() const { return static_cast<CATEGORY>(category); }
    const std::string& getCategoryName() const { return categoryName; }
    EXPLOSION getExplosion() const { return static_cast<EXPLOSION>(explosion); }
    unsigned int getRangeMin() const { return rangeMin; }
    unsigned int getRangeMax() const { return rangeMax; }
    const WeaponBranches& getBranches() const { return branches; }
    unsigned int getSortRank() const { return sortRank; }

    // rangeMin <= distance <= rangeMax.
    bool canAttackAtRange(unsigned int distance) const;
    // The icon of the branch of that unit category; throws the table's
    // lookup error when there is none.
    const std::string& getIcon(const std::string& unitCategory) const;
    std::string getIconTag(const std::string& unitCategory, unsigned int size) const;
    using TieredEntity::getIconTag;

    // The weapon's own change of a unit's power and cost, in percent.
    double getPowerPercent(const Player* player) const;
    double getCostPercent(const Player* player) const;
    // The power this weapon adds to the unit spec: the unit spec with it less the unit spec
    // with "None".
    double getPower(const UnitSpec& spec, const Player* player) const;
    // The cost it adds: the unit spec's cost with it less 0.8 times the cost with
    // "None".
    double getCost(const UnitSpec& spec, const Player* player) const;
    using TieredEntity::getCost;

    bool operator==(const WeaponType& other) const { return this == &other; }
    // The display order: by category rank, then by name.
    bool operator<(const WeaponType& other) const;

private:
    WeaponBranches branches;
    unsigned int category;
    std::string categoryName;
    unsigned int explosion;
    unsigned int rangeMax;
    unsigned int rangeMin;
    unsigned int sortRank;
};

} // namespace tarsune::world
