#pragma once

#include <memory>
#include <string>

#include "engine/GUI/GUIFactory.h"

namespace tarsune::world {
class ArmorType;
class BuildingType;
class City;
class Player;
class Producable;
class Technology;
class TieredEntity;
class Unit;
class UnitSpec;
class UnitType;
class WeaponType;
class World;
}

namespace tarsune::client::gui {

class CityListItem;
class ProductionListItem;
class TechnologyItem;

// The client's widget factory: the toolkit's widgets, and the client's own
// rows and nodes that the panels show, composed from the world's own texts.
// Every row it makes is the caller's to own (most often a list's). Hints are built for the world's
// parameters and the controlling player (none before the world has one).
class GUIFactory : public orvek::gui::GUIFactory {
public:
    GUIFactory(orvek::gui::GUI& gui, tarsune::world::World& world);
    ~GUIFactory() override;

    // The size of the owner's faction icon before a unit's name.
    static constexpr unsigned int FACTION_ICON_SIZE = 16;
    // The size of the status icon at the right end of a unit's row.
    static constexpr unsigned int STATUS_ICON_SIZE = 20;

    tarsune::world::World& getWorld() const { return world; }

    // The GUI root's factory, which the client's panels build their rows
    // with; a root holding another factory throws an error that says so.
    static const GUIFactory& of(const orvek::gui::GUI& gui);

    using orvek::gui::GUIFactory::createListItem;
    // The economy panel's row of a city: filled by its refresh once listed.
    std::unique_ptr<CityListItem> createListItem(tarsune::world::City& city) const;
    // A row of a unit class, device or armour: its display name, its icon in
    // its tier colour.
    std::unique_ptr<ProductionListItem> createListItem(const tarsune::world::TieredEntity& entity) const;
    // A row of a weapon as the unit type carries it: its display name, its
    // icon for the type's category in its tier colour.
    std::unique_ptr<ProductionListItem> createListItem(const tarsune::world::WeaponType& weapon,
                                                       const tarsune::world::UnitType& unitType) const;
    // The row of the armour as a tiered entity; the player and the unit spec do
    // not change it.
    std::unique_ptr<ProductionListItem> createListItem(const tarsune::world::ArmorType& armor,
                                                       const tarsune::world::Player& player,
                                                       const tarsune::world::UnitSpec& spec) const;
    // A node of the research tree: the technology's icon and name, and the
    // icons of what it newly opens for the controlling player, each with its
    // hint; the node's hint lists them too.
    std::unique_ptr<TechnologyItem> createTechnologyItem(tarsune::world::Technology& technology) const;
    // A row of a producible; with a city, its turns in the queue at the index
    // (-1: newly added) and a purchase button.
    std::unique_ptr<ProductionListItem> createListItem(const tarsune::world::Producable& producable,
                                                       const tarsune::world::City* city, int index) const;
    // A row of a unit, named by its ID in decimal: its parts' icons, its name
    // and its rank, power, movement and health, and its spec's hint.
    std::unique_ptr<ProductionListItem> createListItem(const tarsune::world::Unit& unit) const;
    // A row of a building of the city, with its remaining cooldown.
    std::unique_ptr<ProductionListItem> createBuildingListItem(const tarsune::world::BuildingType& building,
                                                               const tarsune::world::City* city) const;

    // The "GUI/TURNS" text with the one number; the text must hold exactly
    // one slot (boost::io::format_error otherwise).
    std::string formatTurns(const std::string& turns) const;
    // The markup without the icon elements whose picture the data set
    // lacks (each left out with a warning): laying such an icon out fails.
    std::string withKnownIcons(const std::string& markup) const;

private:
    // Whether the unit spec has all four parts, so that its icons can be shown.
    static bool hasParts(const tarsune::world::UnitSpec& spec);
    // A row with the unit spec's four part icons and an empty caption.
    std::unique_ptr<ProductionListItem> createSpecRow(const std::string& name,
                                                      const tarsune::world::UnitSpec& spec) const;
    std::unique_ptr<ProductionListItem> createRow(const std::string& name, const std::string& caption,
                                                  const tarsune::world::TieredEntity& entity) const;
    std::string hintOf(const tarsune::world::TieredEntity& entity) const;
    // The texture name when the data set has it; empty (no picture) with a
    // warning otherwise.
    std::string textureOf(const std::string& name) const;
    // The weapon's picture as the unit type carries it; empty (with a
    // warning) for a weapon without a branch for the type's category.
    std::string weaponIconOf(const tarsune::world::WeaponType& weapon, const tarsune::world::UnitType& unitType) const;

    tarsune::world::World& world;
};

} // namespace tarsune::client::gui
