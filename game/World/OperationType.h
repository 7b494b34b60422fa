#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "game/World/EntityStates.h"
#include "game/World/OrderList.h"
#include "game/World/Producable.h"

namespace tarsune::world {

class Order;
class Player;
class WorldParameters;

// A content definition read from one file of the folder "Operations/" below "World/"
// (root element "operation"): the kind of special operation, whether its owner
// deploys it onto a target, its base power, whether its damage reaches cities,
// its model, the orders its operations accept and the entity states that time
// them. Read-only once loaded.
class OperationType : public Producable {
public:
    enum CATEGORY : unsigned int {
        BLACK_HOLE = 0,
        DROP_POD = 1,
        EMP_BEAM = 2,
        GROWTH = 3,
        MISSILE = 4,
        NANO_ROBOTS = 5,
        PROMOTION = 6,
        SATELLITE = 7,
        SHIELD = 8,
        BOMBARDMENT = 9,
        COLONY_POD = 10,
    };

    // The presentation model; nothing in the world reads its type.
    class Model {
    public:
        Model() = default;
        unsigned int getType() const { return type; }
        void setType(unsigned int value) { type = value; }

    private:
        unsigned int type = 0;
    };

    // The category names of the files (case-sensitive) and their codes.
    static const std::unordered_map<std::string, unsigned int> CATEGORYMAP;
    static const std::string DEFAULT_IMAGE;
    static const std::string DIRECTORY;
    // The entity states every type must have: the deployment, which holds up
    // the turn and must last at least one millisecond, and the disappearance.
    static const std::string DEPLOY_STATE;
    static const std::string DISAPPEAR_STATE;

    OperationType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~OperationType() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text. Besides the file's
    // own errors, a type without a "Deploy" or "Disappear" state, or whose
    // "Deploy" lasts less than one whole millisecond, is refused.
    void load() override;
    const std::string& getDirectory() const override;
    // The production cost for the parameters and player behind the
    // production icon.
    std::string getStats(const WorldParameters* parameters, const Player* player) const override;

    unsigned int getCategory() const { return category; }
    const std::string& getCategoryName() const { return categoryName; }
    bool hasDamageCities() const { return damageCities; }
    bool isDeployable() const { return deployable; }
    const Model& getModel() const { return model; }
    const std::vector<const Order*>& getOrders() const { return orders.get(); }
    const EntityStates& getStates() const { return states; }
    // The first order of that name, or null.
    const Order* getOrder(const std::string& name) const;
    // The file's power, times the type's unconditional base power factors,
    // plus its unconditional base power additions. The player is not read.
    double getBasePower(const Player* player) const;
    // The largest radius of the damage its orders deal around the target, 0
    // when they deal none or only to the target.
    unsigned int getBlastRadius() const;
    // Black holes, EMP beams, missiles and bombardments.
    bool isOffensiveHitter() const;

    // A state's duration in whole milliseconds, truncated toward zero (a
    // negative or unreadable duration gives 0, one beyond the range of the
    // state machine its largest value).
    static unsigned int toMilliseconds(double duration);

    // By tier, then by name.
    bool operator<(const OperationType& other) const;

private:
    unsigned int category;
    std::string categoryName;
    bool damageCities;
    bool deployable;
    Model model;
    OrderList orders;
    double power;
    EntityStates states;
};

} // namespace tarsune::world
