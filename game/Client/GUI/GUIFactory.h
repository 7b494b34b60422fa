#pragma once

#include <string>

#include "engine/GUI/GUIFactory.h"

namespace tarsune::world {
class BuildingType;
class City;
class Producable;
class TieredEntity;
class World;
}

namespace tarsune::client::gui {

class CityListItem;
class ProductionListItem;

// The client's widget factory: the toolkit's widgets, and the client's own
// rows and nodes that the panels show, composed from the world's own texts.
// Every row it makes is the caller's to own. Hints are built for the world's
// parameters and the controlling player (none before the world has one).
class GUIFactory : public orvek::gui::GUIFactory {
public:
    GUIFactory(orvek::gui::GUI& gui, tarsune::world::World& world);
    ~GUIFactory() override;

    tarsune::world::World& getWorld() const { return world; }

    using orvek::gui::GUIFactory::createListItem;
    // The economy panel's row of a city: filled by its refresh once listed.
    CityListItem* createListItem(tarsune::world::City& city) const;
    // A row of a unit class, device or armour: its display name, its icon in
    // its tier colour.
    ProductionListItem* createListItem(const tarsune::world::TieredEntity& entity) const;
    // A row of a producible; with a city, its turns in the queue at the index
    // (-1: newly added) and a purchase button.
    ProductionListItem* createListItem(const tarsune::world::Producable& producable, const tarsune::world::City* city,
                                       int index) const;
    // A row of a building of the city, with its remaining cooldown.
    ProductionListItem* createBuildingListItem(const tarsune::world::BuildingType& building,
                                               const tarsune::world::City* city) const;

    // The "GUI/TURNS" text with the one number; the text must hold exactly
    // one slot (boost::io::format_error otherwise).
    std::string formatTurns(const std::string& turns) const;

private:
    ProductionListItem* createRow(const std::string& name, const std::string& caption,
                                  const tarsune::world::TieredEntity& entity) const;
    std::string hintOf(const tarsune::world::TieredEntity& entity) const;
    // The texture name when the data set has it; empty (no picture) with a
    // warning otherwise.
    std::string textureOf(const std::string& name) const;

    tarsune::world::World& world;
};

} // namespace tarsune::client::gui
