#pragma once

#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>
#include <boost/unordered_map.hpp>

#include "engine/Core/Vector.h"
#include "game/World/Attributes.h"
#include "game/World/Rewards.h"
#include "game/World/TieredEntity.h"

namespace tarsune::world {

class City;
class Player;
class WorldParameters;

// A kind of thing that lies on a territory: landscape, vegetation, resource
// bonuses, improvements, roads, cities, hives and effects. Read from one file
// of the folder "Features/" below "World/" (root element "feature"). The kind
// is also the display priority: a territory keeps its features sorted by it
// and merges their render records in that order.
class Feature : public TieredEntity {
public:
    enum TYPE : unsigned int {
        NONE = 0,
        ECOREGION = 1,
        TERRAIN = 2,
        VEGETATION = 3,
        RESOURCE_BONUS = 4,
        MODIFICATION = 5,
        ROAD = 6,
        CITY_TYPE = 7,
        EFFECT = 8,
        WATER_MODIFICATION = 9
    };

    class Buildings;
    class Ground;
    class Heightfield;
    class Model;
    class Roads;
    class Rocks;
    class Vegetation;

    static const std::string DIRECTORY;
    static const std::string DEFAULT_IMAGE;
    static const std::string CITY;
    static const std::string COAST;
    static const std::string FUNGUS;
    static const std::string HILLS;
    static const std::string HIVE;
    static const std::string MOUNTAINS;
    static const std::string OBSERVATORY;
    static const std::string PLAINS;
    static const std::string SUNKEN_RUIN;
    static const std::string POLLUTION;
    static const std::string RUIN;
    static const boost::unordered_map<std::string, unsigned int> TYPEMAP;

    Feature(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~Feature() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;
    // The stats text of the language table, or an empty text.
    std::string getStats(const WorldParameters* parameters, const Player* player) const override;

    // The kind code of a kind name (exact case); "Invalid feature type: "
    // for any other name.
    static unsigned int getTypeFromTypeName(const std::string& name);

    // The world generator's weight factor at a latitude: 1 at the peak,
    // falling linearly to 0 at the range's distance, times the occurrence
    // modifier. A range of 0 gives the weight at the peak latitude only.
    double getOccurrenceModifier(double latitude) const;

    unsigned int getType() const { return type; }
    unsigned int getDisplayPriority() const { return type; }
    const std::string& getAmbientSound() const { return ambientSound; }
    const Attributes& getAttributes() const { return attributes; }
    const Rewards& getRewards() const { return rewards; }
    unsigned int getUpdateRadius() const { return updateRadius; }
    bool isNative() const { return native; }
    bool isObstructingSight() const { return obstructsSight; }
    double getLatitudePeak() const { return latitudePeak; }
    double getLatitudeRange() const { return latitudeRange; }
    double getOccurrenceModifier() const { return occurrenceModifier; }

    const Buildings* getBuildings() const { return buildings; }
    const Ground* getGround() const { return ground; }
    const Model* getModel() const { return model; }
    const Roads* getRoads() const { return roads; }
    const Rocks* getRocks() const { return rocks; }
    const Vegetation* getVegetation() const { return vegetation; }

private:
    // Deletes every render record and empties the tables.
    void releaseData();

    Attributes attributes;
    Buildings* buildings;
    Ground* ground;
    double latitudePeak;
    double latitudeRange;
    Model* model;
    bool native;
    bool obstructsSight;
    double occurrenceModifier;
    Rewards rewards;
    Rocks* rocks;
    Roads* roads;
    std::string ambientSound;
    unsigned int type;
    unsigned int updateRadius;
    Vegetation* vegetation;
};

// Models, building blocks and ground decals of construction, farm and mine,
// hive and city views. Mesh and ground material are format texts with one
// place for a number (the variation of a territory).
class Feature::Buildings {
public:
    // A tier is a list of mesh names, an era a list of tiers.
    using Tier = std::vector<std::string>;
    using Era = std::vector<Tier>;

    // The empty record a merge starts from.
    Buildings();
    explicit Buildings(const boost::property_tree::ptree& element);

    // Writes this feature's record into the combined one.
    void modify(Buildings& combined) const;

    unsigned int getActiveTier() const { return activeTier; }
    const std::vector<Era>& getBlocks() const { return blocks; }
    const std::string& getDepthMaterial() const { return depthMaterial; }
    const std::string& getGroundMaterial() const { return groundMaterial; }
    const std::string& getMaterial() const { return material; }
    const std::string& getMesh() const { return mesh; }
    unsigned int getTiers() const { return tiers; }
    const orvek::core::Vector& getVariations() const { return variations; }
    bool exists() const { return !mesh.empty(); }

    // The smaller of the tier and the tier count minus one.
    void setActiveTier(unsigned int tier);
    // The city's tier, capped at the tier count minus one.
    unsigned int getTier(const City& city) const;
    // (y mod rows) * columns + (x mod columns); a count below 1 counts as 1.
    unsigned int getVariation(const orvek::core::Vector& coordinates) const;
    std::string getVariationFormatted(const std::string& format, const orvek::core::Vector& coordinates) const;
    std::string getTierFormatted(const std::string& format, const City& city) const;

private:
    unsigned int activeTier;
    std::vector<Era> blocks;
    std::string depthMaterial;
    std::string groundMaterial;
    std::string material;
    std::string mesh;
    unsigned int tiers;
    orvek::core::Vector variations;
};

// One height stamp of a ground record.
class Feature::Heightfield {
public:
    explicit Heightfield(const boost::property_tree::ptree& element);

    float maskMax;
    float maskMin;
    std::string maskName;
    float maskSize;
    float max;
    float min;
    std::string name;
};

// The ground of a territory.
class Feature::Ground {
public:
    Ground();
    explicit Ground(const boost::property_tree::ptree& element);

    void modify(Ground& combined) const;

    const std::vector<Heightfield>& getHeightfields() const { return heightfields; }
    int getRenderPriority() const { return renderPriority; }
    const std::string& getPrimaryMaterial() const { return primaryMaterial; }
    const std::string& getSecondaryMaterial() const { return secondaryMaterial; }
    // The primary material directly followed by the secondary one.
    std::string getMaterial() const;

private:
    std::vector<Heightfield> heightfields;
    std::string primaryMaterial;
    int renderPriority;
    std::string secondaryMaterial;
};

// Which client view draws the feature; never merged.
class Feature::Model {
public:
    enum TYPE : unsigned int {
        BLACKOUT = 0,
        CITY = 1,
        CONSTRUCTION = 2,
        FARM_MINE = 3,
        FISH = 4,
        HIVE = 5,
        HOT_SPRINGS = 6,
        POLLUTION = 8,
        ROADS = 9,
        ROCKS = 10,
        VEGETATION = 11
    };

    static const boost::unordered_map<std::string, unsigned int> TYPE_MAP;

    explicit Model(const boost::property_tree::ptree& element);

    std::string groundMaterial;
    std::string material;
    orvek::core::Vector scale;
    unsigned int type;
};

class Feature::Roads {
public:
    Roads();
    explicit Roads(const boost::property_tree::ptree& element);

    void modify(Roads& combined) const;

    // A territory whose combined material is not empty has a road.
    std::string material;
};

class Feature::Rocks {
public:
    Rocks();
    explicit Rocks(const boost::property_tree::ptree& element);

    void modify(Rocks& combined) const;

    unsigned int countMax;
    unsigned int countMin;
    std::string material;
    std::vector<std::string> meshes;
    double scaleMax;
    double scaleMin;
};

class Feature::Vegetation {
public:
    Vegetation();
    explicit Vegetation(const boost::property_tree::ptree& element);

    void modify(Vegetation& combined) const;

    bool isClear() const { return clear; }
    double getCoverageMax() const { return coverageMax; }
    double getCoverageMin() const { return coverageMin; }
    double getDensityModifier() const { return densityModifier; }
    const std::string& getMaterial() const { return material; }
    double getOccurrenceModifier() const { return occurrenceModifier; }
    const std::vector<std::string>& getPlants() const { return plants; }
    unsigned int getPlantsMax() const { return plantsMax; }
    unsigned int getPlantsMin() const { return plantsMin; }
    double getScaleMax() const { return scaleMax; }
    double getScaleMin() const { return scaleMin; }
    // Plants may grow: a largest count above 0 and at least one plant.
    bool exists() const { return plantsMax != 0 && !plants.empty(); }

private:
    bool clear;
    double coverageMax;
    double coverageMin;
    double densityModifier;
    std::string material;
    double occurrenceModifier;
    std::vector<std::string> plants;
    unsigned int plantsMax;
    unsigned int plantsMin;
    double scaleMax;
    double scaleMin;
};

} // namespace tarsune::world
