#pragma once

#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/EntityManager.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/ContentContainer.h"

namespace tarsune::world {
class City;
class Player;
class Territory;
class Unit;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The layer of small widgets that sit on the 3D map and follow it: unit and
// city banners, the yields and territory buttons, feature icons and the
// rising notices over units. Every overlay belongs to one world entity and
// carries its ID; the tables own them from the entity's creation message to
// its removal message, and each frame the five layers borrow the overlays of
// what the camera shows.
class Overlay : public orvek::gui::Container {
public:
    // A widget over one world entity (a territory, a city or a unit), with
    // that entity's ID.
    class OverlayEntity : public orvek::gui::ContentContainer, public orvek::core::Entity {
    public:
        OverlayEntity(WorldHUD& hud, unsigned int id);
        ~OverlayEntity() override = default;

        // Places the overlay on the screen over its world entity.
        virtual void refreshPosition() = 0;

        WorldHUD& getHUD() const { return hud; }

    protected:
        // The territory's centre on the ground of the map copy in front of
        // the camera; false without a scene.
        bool groundPoint(const tarsune::world::Territory& territory, orvek::core::Vector& point) const;
        // Projects a map point to screen pixels; false without a scene.
        bool project(const orvek::core::Vector& point, orvek::core::Vector& screen) const;
        // The unit group's position on the map; false when the unit has none.
        bool unitPoint(const tarsune::world::Unit& unit, orvek::core::Vector& point) const;
        // Centres the overlay on the projection of the point.
        void centreOn(const orvek::core::Vector& point);

        WorldHUD& hud;
    };

    class CityOverlay;
    class FeatureOverlay;
    class FloatingOverlay;
    class UnitOverlay;
    class YieldOverlay;

    explicit Overlay(WorldHUD& hud);
    ~Overlay() override;

    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

    // Refills the layers from the cull sets; once per frame.
    void refresh();
    // Rebuilds every city overlay of the player.
    void refreshCityOverlays(const tarsune::world::Player& player);
    // The yields of the city's territories and their neighbours.
    void refreshYieldOverlays(const tarsune::world::City& city);
    // The yields around the unit when its type asks for them; none hides all.
    void refreshYieldOverlays(const tarsune::world::Unit* unit);
    void setYieldOverlaysVisible(bool visible);
    void setUnitOverlaysVisible(bool visible);

    CityOverlay* getCityOverlay(unsigned int id) const { return cityOverlays.contains(id); }
    FeatureOverlay* getFeatureOverlay(unsigned int id) const { return featureOverlays.contains(id); }
    FloatingOverlay* getFloatingOverlay(unsigned int id) const { return floatingOverlays.contains(id); }
    UnitOverlay* getUnitOverlay(unsigned int id) const { return unitOverlays.contains(id); }
    YieldOverlay* getYieldOverlay(unsigned int id) const { return yieldOverlays.contains(id); }
    orvek::gui::Container* getCityLayer() const { return cityLayer; }
    orvek::gui::Container* getFeatureLayer() const { return featureLayer; }
    orvek::gui::Container* getFloatingLayer() const { return floatingLayer; }
    orvek::gui::Container* getUnitLayer() const { return unitLayer; }
    orvek::gui::Container* getYieldLayer() const { return yieldLayer; }

private:
    void onWorldMessage(const orvek::core::Message& message);
    // Moves each shown yield badge (or territory button) that a city's
    // banner covers up or down, away from the banner, until both read whole.
    void keepYieldsClearOfCityBanners();
    // Moves each shown unit banner that lies on a city's banner, or on a
    // shown yield badge, up or down, away from it, so that the city's name,
    // size and production and the territory's yields read whole and the
    // unit's strength beside them.
    void keepUnitsClearOfCityBanners();
    // The city banners of this frame that show.
    std::vector<const orvek::gui::Component*> getShownCityBanners() const;
    // Moves the overlay up or down, as little as it takes, until its part
    // lies on none of the others; true when it moved.
    bool moveClearOf(orvek::gui::Component& overlay, const orvek::gui::Component& part,
                     const std::vector<const orvek::gui::Component*>& others);
    // Shows and rebuilds the yield overlays of these territories; one
    // without an overlay is logged and skipped.
    template <typename Territories>
    void showYieldOverlays(const Territories& territories, const tarsune::world::City* city);

    orvek::core::EntityManager<CityOverlay> cityOverlays;
    orvek::gui::Container* cityLayer;
    orvek::core::EntityManager<FloatingOverlay> floatingOverlays;
    orvek::gui::Container* floatingLayer;
    orvek::core::EntityManager<FeatureOverlay> featureOverlays;
    orvek::gui::Container* featureLayer;
    WorldHUD& hud;
    orvek::core::EntityManager<YieldOverlay> yieldOverlays;
    orvek::gui::Container* yieldLayer;
    orvek::core::EntityManager<UnitOverlay> unitOverlays;
    orvek::gui::Container* unitLayer;
};

} // namespace tarsune::client::gui::world
