#pragma once

#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "game/World/ByID.h"

namespace tarsune::world {

class BuildingType;
class City;
class Faction;
class Player;
class Technology;
class TieredEntity;
class UnitSpec;
class World;

// What must hold before a thing may be produced, researched or used: a list
// of groups that must all hold; a group holds when at least `min` of its city
// and player items match. Loading keeps names only; set resolves them once
// every definition is loaded.
class Requirements {
public:
    class CityRequirements {
    public:
        void load(const boost::property_tree::ptree& element);
        void set(const World& world, TieredEntity* entity);
        unsigned int count() const;
        unsigned int matching(const City& city) const;

        const SetByName<BuildingType>& getBuildings() const { return buildings; }
        const std::set<std::string>& getBuildingNames() const { return buildingNames; }
        const std::optional<bool>& getCoast() const { return coast; }

    private:
        SetByName<BuildingType> buildings;
        std::set<std::string> buildingNames;
        std::optional<bool> coast;
    };

    class PlayerRequirements {
    public:
        PlayerRequirements();
        PlayerRequirements(const PlayerRequirements& other);
        PlayerRequirements& operator=(const PlayerRequirements& other) = default;

        void load(const boost::property_tree::ptree& element);
        void set(const World& world, TieredEntity* entity);
        unsigned int count() const;
        unsigned int matching(const Player& player) const;
        // As if the player also owned the extra technologies.
        unsigned int matching(const Player& player, const std::unordered_set<const Technology*>& extra) const;

        const SetByName<BuildingType>& getBuildings() const { return buildings; }
        const Faction* getFaction() const { return faction; }
        SetByName<Technology>& getTechnologies() { return technologies; }
        const SetByName<Technology>& getTechnologies() const { return technologies; }
        const std::set<std::string>& getBuildingNames() const { return buildingNames; }
        const std::string& getFactionName() const { return factionName; }
        const std::set<std::string>& getTechnologyNames() const { return technologyNames; }

    private:
        SetByName<BuildingType> buildings;
        Faction* faction;
        SetByName<Technology> technologies;
        std::set<std::string> buildingNames;
        std::string factionName;
        std::set<std::string> technologyNames;
    };

    class Group {
    public:
        // No items, min 1.
        Group();
        // One "group" element, given as its tag and subtree.
        explicit Group(const std::pair<const std::string, boost::property_tree::ptree>& element);

        void set(const World& world, TieredEntity* entity);
        bool isSatisfied(const City& city) const;
        bool isSatisfied(const Player& player) const;
        // As if the player also owned the extra technologies; the player is
        // only read.
        bool isSatisfied(const Player& player, const std::unordered_set<const Technology*>& extra) const;
        bool isSatisfied(const UnitSpec& spec) const;

        CityRequirements& getCity() { return city; }
        const CityRequirements& getCity() const { return city; }
        PlayerRequirements& getPlayer() { return player; }
        const PlayerRequirements& getPlayer() const { return player; }
        unsigned int getMin() const { return min; }

    private:
        CityRequirements city;
        PlayerRequirements player;
        unsigned int min;
    };

    Requirements();

    // Drops every group, then reads one per "group" child; any other child,
    // attributes included, throws "Invalid tag: ".
    void load(const boost::property_tree::ptree& element);
    void unload();
    void clear();
    // Resolves the names of every group. While the entity (the owner, may be
    // null) forwards to the technologies it requires, each of them receives
    // the entity's attribute names and modifiers once, and the entity takes
    // its tier and sub-tier.
    void set(const World& world, TieredEntity* entity);

    bool isSatisfied(const City& city) const;
    bool isSatisfied(const Player& player) const;
    // Every group holds as if the player also owned the extra technologies.
    bool isSatisfied(const Player& player, const std::unordered_set<const Technology*>& extra) const;
    bool isSatisfied(const UnitSpec& spec) const;

    // The first group's player technologies, or null without groups.
    SetByName<Technology>* getTechnologies();
    bool hasTechnology(const Technology& technology) const;
    void addTechnology(Technology& technology);
    void addRequirements(const Requirements& other);

    const std::vector<Group>& getGroups() const { return groups; }

    // How many elements both sets of one ordering hold: each element of a
    // far smaller set looked up in the other, else one merged walk.
    template <typename Set>
    static unsigned int matching(const Set& a, const Set& b) {
        const Set& fewer = a.size() <= b.size() ? a : b;
        const Set& more = a.size() <= b.size() ? b : a;
        if (fewer.size() * 8 < more.size()) {
            unsigned int found = 0;
            for (const auto& element : fewer) {
                found += more.count(element) != 0 ? 1u : 0u;
            }
            return found;
        }
        const auto less = a.key_comp();
        unsigned int count = 0;
        auto first = a.begin();
        auto second = b.begin();
        while (first != a.end() && second != b.end()) {
            if (less(*first, *second)) {
                ++first;
            } else if (less(*second, *first)) {
                ++second;
            } else {
                ++count;
                ++first;
                ++second;
            }
        }
        return count;
    }

private:
    std::vector<Group> groups;
};

} // namespace tarsune::world
