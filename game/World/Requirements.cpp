/*
 * Decides whether a city, a player or a unit specification meets a list of requirement groups.
 * Loading collects names from the property tree, and set later turns them into pointers to the
 * world's definitions, which the matching against cities and players relies on. Each group adds up
 * its matching items and compares the sum with its minimum; the list holds when no group fails.
 * Where a question leaves out the city, the city items are taken as met, so such an answer covers
 * only part of the requirements.
 */
#include "game/World/Requirements.h"

#include <algorithm>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/DataReader.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/World.h"

namespace tarsune::world {

namespace {

// Clears first, so that resolving again replaces the earlier pointers instead of adding to them.
void resolveBuildings(const World& world, const std::set<std::string>& names, SetByName<BuildingType>& buildings) {
    buildings.clear();
    for (const std::string& name : names) {
        buildings.insert(&world.getBuildingTypeManager().get(name));
    }
}

} // namespace

// City items.

void Requirements::CityRequirements::load(const boost::property_tree::ptree& element) {
    // Repeated building names collapse into one, and the last of coast and noCoast wins. An
    // attribute on the element arrives as a child too and is refused as an invalid tag.
    for (const auto& child : element) {
        if (child.first == "building") {
            buildingNames.insert(child.second.get<std::string>("<xmlattr>.name"));
        } else if (child.first == "coast") {
            coast = true;
        } else if (child.first == "noCoast") {
            coast = false;
        } else {
            ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
        }
    }
}

void Requirements::CityRequirements::set(const World& world, TieredEntity* /*entity*/) {
    resolveBuildings(world, buildingNames, buildings);
}

unsigned int Requirements::CityRequirements::count() const {
    // Tests whether coast was set, not its value, so noCoast counts as an item as well: two
    // buildings and noCoast make 3.
    return static_cast<unsigned int>(buildingNames.size()) + (coast ? 1u : 0u);
}

unsigned int Requirements::CityRequirements::matching(const City& city) const {
    unsigned int count = Requirements::matching(city.getBuildings(), buildings);
    // An unset coast adds nothing; a set one must equal the city's, so noCoast matches only a city
    // without a coast.
    if (coast && *coast == city.hasCoast()) {
        ++count;
    }
    return count;
}

// Player items.

Requirements::PlayerRequirements::PlayerRequirements() : faction(nullptr) {}

Requirements::PlayerRequirements::PlayerRequirements(const PlayerRequirements& other) = default;

void Requirements::PlayerRequirements::load(const boost::property_tree::ptree& element) {
    for (const auto& child : element) {
        if (child.first == "building") {
            buildingNames.insert(child.second.get<std::string>("<xmlattr>.name"));
        } else if (child.first == "faction") {
            factionName = child.second.get<std::string>("<xmlattr>.name");
        } else if (child.first == "technology") {
            technologyNames.insert(child.second.get<std::string>("<xmlattr>.name"));
        } else {
            ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
        }
    }
}

void Requirements::PlayerRequirements::set(const World& world, TieredEntity* entity) {
    // Faction and technologies are reset before they are looked up, so pointers from an earlier
    // call do not linger.
    faction = nullptr;
    if (!factionName.empty()) {
        faction = &world.getFactionManager().get(factionName);
    }
    resolveBuildings(world, buildingNames, buildings);
    technologies.clear();
    for (const std::string& name : technologyNames) {
        Technology& technology = world.getTechnologyManager().get(name);
        if (entity != nullptr && entity->hasForwardAttributesAndModifiersToRequiredTechnologies()) {
            // A technology takes each entity's names and modifiers once, however
            // often the requirements are resolved.
            if (technology.addForwardingEntity(*entity)) {
                technology.getAttributes().insert(entity->getAttributes().begin(), entity->getAttributes().end());
                technology.getModifiers().addModifiers(entity->getModifiers());
            }
            // Outside the once-only test, so the entity's tiers are set again whenever the names
            // are resolved. With several required technologies this runs for each, in the order of
            // their names.
            entity->setTier(technology.getTier());
            entity->setSubTier(technology.getSubTier());
        }
        technologies.insert(&technology);
    }
}

unsigned int Requirements::PlayerRequirements::count() const {
    return static_cast<unsigned int>(technologyNames.size() + buildingNames.size()) + (factionName.empty() ? 0u : 1u);
}

unsigned int Requirements::PlayerRequirements::matching(const Player& player) const {
    unsigned int count = 0;
    // Without the null test, a player without a faction would match requirements that name none.
    if (faction != nullptr && faction == player.getFaction()) {
        ++count;
    }
    return count + Requirements::matching(player.getTechnologies(), technologies);
}

unsigned int Requirements::PlayerRequirements::matching(const Player& player,
                                                        const std::unordered_set<const Technology*>& extra) const {
    unsigned int count = matching(player);
    for (const Technology* technology : technologies) {
        // A technology the player already owns was counted by the call above, so only those found
        // solely in the extra set are added. The cast is needed because the set's keys are
        // non-const pointers; the lookup changes nothing.
        if (extra.count(technology) != 0 && player.getTechnologies().count(const_cast<Technology*>(technology)) == 0) {
            ++count;
        }
    }
    return count;
}

// Groups.

Requirements::Group::Group() : min(1) {}

Requirements::Group::Group(const std::pair<const std::string, boost::property_tree::ptree>& element)
    : min(DataReader::getUnsignedInt(element.second, "<xmlattr>.min", 0)) {
    // Units are accepted but not read, so they add nothing to the number of items.
    for (const auto& child : element.second) {
        if (child.first == "city") {
            city.load(child.second);
        } else if (child.first == "player") {
            player.load(child.second);
        } else if (child.first != "unit" && child.first != "<xmlattr>") {
            ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
        }
    }
    // A missing or zero min means every item: one building, a coast and one technology give 3,
    // while an explicit min of 2 accepts any two of them. A group without items ends up with 0 and
    // holds for everyone.
    if (min == 0) {
        min = city.count() + player.count();
    }
}

void Requirements::Group::set(const World& world, TieredEntity* entity) {
    city.set(world, entity);
    player.set(world, entity);
}

bool Requirements::Group::isSatisfied(const City& subject) const {
    unsigned int met = city.matching(subject);
    // A city without a player can meet the group through its city items alone.
    if (subject.getPlayer() != nullptr) {
        met += player.matching(*subject.getPlayer());
    }
    return met >= min;
}

bool Requirements::Group::isSatisfied(const Player& subject) const {
    // No city is at hand, so its items count as met. With one city building, one technology and
    // min 2, a player with the technology reaches 2 and passes; one without it stays at 1.
    return player.matching(subject) + city.count() >= min;
}

bool Requirements::Group::isSatisfied(const Player& subject,
                                      const std::unordered_set<const Technology*>& extra) const {
    return player.matching(subject, extra) + city.count() >= min;
}

// The specification itself is not looked at: the named items all count as met, so the group fails
// only when min is larger than their number.
bool Requirements::Group::isSatisfied(const UnitSpec& /*spec*/) const {
    return city.count() + player.count() >= min;
}

// The list.

Requirements::Requirements() = default;

void Requirements::load(const boost::property_tree::ptree& element) {
    // The old groups go before the new ones are read, so a throw on a later child leaves just the
    // groups read up to then.
    unload();
    for (const auto& child : element) {
        if (child.first != "group") {
            ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
        }
        groups.emplace_back(child);
    }
}

void Requirements::unload() {
    groups.clear();
}

void Requirements::clear() {
    groups.clear();
}

void Requirements::set(const World& world, TieredEntity* entity) {
    for (Group& group : groups) {
        group.set(world, entity);
    }
}

// An empty list holds for every city, and the same goes for the other overloads.
bool Requirements::isSatisfied(const City& city) const {
    for (const Group& group : groups) {
        if (!group.isSatisfied(city)) {
            return false;
        }
    }
    return true;
}

bool Requirements::isSatisfied(const Player& player) const {
    for (const Group& group : groups) {
        if (!group.isSatisfied(player)) {
            return false;
        }
    }
    return true;
}

bool Requirements::isSatisfied(const Player& player, const std::unordered_set<const Technology*>& extra) const {
    return std::all_of(groups.begin(), groups.end(),
                       [&](const Group& group) { return group.isSatisfied(player, extra); });
}

bool Requirements::isSatisfied(const UnitSpec& spec) const {
    for (const Group& group : groups) {
        if (!group.isSatisfied(spec)) {
            return false;
        }
    }
    return true;
}

SetByName<Technology>* Requirements::getTechnologies() {
    // The pointer leads into the first element of the vector, so adding groups or loading anew can
    // leave it dangling; fetch it again after such a change.
    return groups.empty() ? nullptr : &groups.front().getPlayer().getTechnologies();
}

bool Requirements::hasTechnology(const Technology& technology) const {
    if (groups.empty()) {
        return false;
    }
    // Only the first group is searched, the same one that addTechnology fills. A technology
    // required by a later group is not found here.
    const SetByName<Technology>& technologies = groups.front().getPlayer().getTechnologies();
    return technologies.count(const_cast<Technology*>(&technology)) != 0;
}

void Requirements::addTechnology(Technology& technology) {
    if (groups.empty()) {
        // The new group has a min of 1, which the technology inserted below can meet by itself.
        groups.emplace_back();
    }
    // Stores the pointer without its name. A later set rebuilds the technologies from the names
    // and would drop this one, so add technologies after resolving; count does not include them
    // either.
    groups.front().getPlayer().getTechnologies().insert(&technology);
}

void Requirements::addRequirements(const Requirements& other) {
    if (&other == this) {
        // Inserting a vector's own range into itself is not allowed, since growing it invalidates
        // the source iterators; hence the copy.
        const std::vector<Group> copy = other.groups;
        groups.insert(groups.end(), copy.begin(), copy.end());
        return;
    }
    // The groups are copied with whatever pointers they hold, so those of a resolved list need no
    // further set. They join as extra conditions, each of which must hold beside the present ones.
    groups.insert(groups.end(), other.groups.begin(), other.groups.end());
}

} // namespace tarsune::world
