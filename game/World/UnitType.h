#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "engine/Core/Vector.h"
#include "game/World/EntityStates.h"
#include "game/World/OrderList.h"
#include "game/World/TieredEntity.h"

namespace tarsune::world {

class Order;
class Territory;

// The chassis of a unit, read from one file of the folder "Units/" below
// "World/" (root element "unit"): its category and the terrain it moves on,
// base power, movement, sight, upkeep and experience, the computer players'
// leash range, the technology a killer may earn, its orders and animation
// states, how the client draws it and the features it is confined to.
class UnitType : public TieredEntity {
public:
    enum CATEGORY : unsigned int {
        AIRCRAFT = 1,
        ATV = 2,
        COLONIZER = 3,
        CREATURE = 4,
        FORMER = 5,
        MECH = 6,
        TANK = 7,
        TRANSPORT = 8,
        TROOPER = 9,
        WATERCRAFT = 10
    };
    enum FIELD : unsigned int { AIR = 1, LAND = 2, WATER = 3 };

    // How the client draws a unit of the type.
    class Model {
    public:
        enum TYPE : unsigned int {
            AIRCRAFT = 0,
            ATV = 1,
            COLONIZER = 2,
            FORMER = 3,
            MECH = 4,
            NONE = 5,
            TANK = 6,
            WATERCRAFT = 7,
            BIOLOGICAL_UNIT = 8
        };
        static const std::unordered_map<std::string, TYPE> TYPE_MAP;

        Model();
        // Reads a "model" element: "type" is required; every other attribute
        // that is absent or does not convert keeps the current value.
        void loadFromPropertyTree(const boost::property_tree::ptree& element);

        TYPE getType() const { return static_cast<TYPE>(type); }
        const std::string& getMesh() const { return mesh; }
        const std::string& getMaterial() const { return material; }
        const orvek::core::Vector& getScale() const { return scale; }
        bool hasConstantIdle() const { return constantIdle; }

        std::string bloodBone;
        bool constantIdle;
        std::string depthMaterial;
        std::string material;
        std::string mesh;
        float normalWeight;
        orvek::core::Vector position;
        orvek::core::Vector scale;
        bool showGround;
        unsigned int type;
        std::string weaponBone;
        orvek::core::Vector workshopPosition;
    };

    // The formation in which a unit's members stand on its territory.
    class UnitGroup {
    public:
        UnitGroup();
        // Reads a "group" element; every attribute that is absent or does not
        // convert takes the default again.
        void loadFromPropertyTree(const boost::property_tree::ptree& element);

        float getMemberDeltaX() const { return memberDeltaX; }
        float getMemberDeltaY() const { return memberDeltaY; }
        float getRowArc() const { return rowArc; }
        unsigned int getRowSize() const { return rowSize; }
        unsigned int getSize() const { return size; }

    private:
        float memberDeltaX;
        float memberDeltaY;
        float rowArc;
        unsigned int rowSize;
        unsigned int size;
    };

    // The features a unit type is confined to.
    class Restrictions {
    public:
        // Appends the "name" of every "feature" inside every "features" child,
        // in document order; other children are passed over.
        void loadFromPropertyTree(const boost::property_tree::ptree& element);
        void unload();

        std::vector<std::string> features;
    };

    static const std::string DIRECTORY;
    static const std::string DEFAULT_IMAGE;
    static const std::unordered_map<std::string, CATEGORY> CATEGORYMAP;
    static const std::unordered_map<std::string, FIELD> FIELDMAP;
    static const std::unordered_map<unsigned int, unsigned int> SORTMAP;
    // The rank of a category without one: after all others.
    static const unsigned int NO_RANK;

    UnitType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~UnitType() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    // The plain cost; a player's cost modifiers never change it.
    double getCost(const WorldParameters* parameters, const Player* player) const override;
    const std::string& getDirectory() const override;
    std::string getStats(const WorldParameters* parameters, const Player* player) const override;

    // The player is accepted and does not change the result.
    double getPower(const Player* player) const;
    unsigned int getMovement(const Player* player) const;
    unsigned int getSight(const Player* player) const;
    double getUpkeep(const Player* player) const;
    double getExperienceGain(const Player* player) const;
    double getHealingRate(const Player* player) const;

    double getExperienceWorth() const { return experienceWorth; }
    double getHealth() const { return health; }
    unsigned int getLeashRange() const { return leashRange; }
    CATEGORY getCategory() const { return static_cast<CATEGORY>(category); }
    const std::string& getCategoryName() const { return categoryName; }
    FIELD getField() const { return static_cast<FIELD>(field); }
    const std::string& getTechnologyReward() const { return technologyReward; }
    bool hasShowYieldOverlay() const { return showYieldOverlay; }
    const Model& getModel() const { return model; }
    const UnitGroup& getUnitGroup() const { return group; }
    const Restrictions& getRestrictions() const { return restrictions; }
    const std::vector<const Order*>& getOrders() const { return orders.get(); }
    const EntityStates& getStates() const { return states; }
    unsigned int getSortRank() const { return sortRank; }

    // The first order of that name, or null.
    const Order* getOrderByName(const std::string& name) const;
    // The index of the first order of that name, or -1.
    int getOrderID(const std::string& name) const;
    // The orders whose landscaping priority for the player on the territory
    // is below 0 and that the player has not switched off, most wanted
    // (most negative) first; orders of equal priority keep their file order.
    std::vector<std::pair<double, const Order*>> getLandscapingOrders(const Player& player,
                                                                      const Territory& territory) const;
    // True without restrictions, or when the territory has one of the
    // restriction features.
    bool canEnterTerritory(const Territory& territory) const;
    // The attribute "Civilian" is set.
    bool isCivilian() const;

    bool operator==(const UnitType& other) const { return this == &other; }
    // The display order: by category rank (creatures last), then by name.
    bool operator<(const UnitType& other) const;

private:
    unsigned int category;
    std::string categoryName;
    double experienceGain;
    double experienceWorth;
    unsigned int field;
    UnitGroup group;
    unsigned int health;
    unsigned int leashRange;
    Model model;
    unsigned int movement;
    OrderList orders;
    double power;
    Restrictions restrictions;
    bool showYieldOverlay;
    unsigned int sight;
    unsigned int sortRank;
    EntityStates states;
    std::string technologyReward;
    double upkeep;
};

} // namespace tarsune::world
