#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "game/World/Actions.h"
#include "game/World/Requirements.h"

namespace orvek::core {
class LanguageManager;
}

namespace tarsune::world {

class Unit;

// A named command that a unit type or an operation type offers: how many
// turns it takes, the unit state shown meanwhile, its button flags, the
// requirements read with it and the actions that check and carry it out.
// Read once with its type and never changed afterwards.
class Order {
public:
    static const std::string ATTACK;
    static const std::string AUTOMATIZE;
    static const std::string BUILD_CITY;
    static const std::string BUILD_FARM;
    static const std::string BUILD_FORT;
    static const std::string BUILD_MINE;
    static const std::string BUILD_ROAD;
    static const std::string CLEAR_FOREST;
    static const std::string CLEAR_FUNGUS;
    static const std::string CLEAR_WASTELAND;
    static const std::string DEPLOY;
    static const std::string DESTROY_IMPROVEMENT;
    static const std::string DESTROY_ROAD;
    static const std::string DISBAND;
    static const std::string DROP;
    static const std::string GROW_FOREST;
    static const std::string GROW_FUNGUS;
    static const std::string GUARD;
    static const std::string HOLD_POSITION;
    static const std::string HEAL;
    static const std::string IMPROVE_ECOREGION;
    static const std::string IMPROVE_CLOSEST_CITY;
    static const std::string MOVE;
    static const std::string REFIT;
    static const std::string SKIP;
    static const std::string WORSEN_ECOREGION;
    // Prefix of the orders' icon textures and language keys.
    static const std::string DIRECTORY;

    // Reads one order element (any tag).
    explicit Order(const boost::property_tree::ptree& element);
    ~Order();
    Order(const Order&) = delete;
    Order& operator=(const Order&) = delete;

    // Reads the element: "name" is required; "duration", "durationState",
    // "additional" and "hidden" are optional; the children "actions" and
    // "requirements" are read, any other child throws "Invalid tag: ".
    void load(const boost::property_tree::ptree& element);

    const Actions& getActions() const { return actions; }
    unsigned int getDuration() const { return duration; }
    unsigned int getDurationState() const { return durationState; }
    const std::string& getName() const { return name; }
    const Requirements& getRequirements() const { return requirements; }
    bool hasPathRequirement() const { return pathRequirement; }
    bool hasTargetRequirement() const { return targetRequirement; }
    bool isAdditional() const { return additional; }
    bool isHidden() const { return hidden; }

    // "Orders/" and the name.
    std::string getIcon() const;
    // The language text under the icon's key followed by "Hint".
    std::string getHint(const orvek::core::LanguageManager& languageManager) const;

    // Whether the unit may carry the order out from where it stands.
    bool isInExecutionRange(const Unit& unit) const;
    // Moves the unit towards its target; true when it is in range.
    bool moveInExecutionRange(Unit& unit) const;

private:
    Actions actions;
    unsigned int duration;
    unsigned int durationState;
    bool hidden;
    std::string name;
    bool pathRequirement;
    Requirements requirements;
    bool additional;
    bool targetRequirement;
};

} // namespace tarsune::world
