#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Delegate;
class Field;
class Image;
class ImageButton;
class Label;
class LayoutContainer;
class Pane;
class TextBox;
} // namespace orvek::gui

namespace tarsune::client::scene {
class WorkshopScene;
}

namespace tarsune::world {
class Order;
class Unit;
} // namespace tarsune::world

namespace tarsune::client::gui {
class Highlight;
}

namespace tarsune::client::gui {
class SceneRunner;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The selected unit: its rendered portrait, its editable name, a line of
// stats, the four loadout icons, its current order with a cancel button and
// one button per order its type offers (the additional orders sit in a pane
// beside the panel that the player can fold away). Visible exactly while a
// unit is selected.
class SelectionPanel : public orvek::gui::Panel {
public:
    explicit SelectionPanel(MapHUD& hud);
    ~SelectionPanel() override;

    void refresh();
    void refreshPortrait();
    void refreshLoadout();
    // Shows the selected unit's current order; the map HUD calls it after it
    // changed the unit's target or order.
    void refreshCurrentOrder();
    void refreshOrders();
    void refreshAdditionalOrdersContainer();
    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

    // True while the player types a name into the name box: its keys are
    // then letters, not shortcuts.
    bool isNameInput() const;

    MapHUD& getMapHUD() const { return hud; }
    orvek::gui::Pane* getAdditionalOrdersPane() const { return additionalOrdersPane; }
    orvek::gui::ImageButton* getAdditionalOrdersToggle() const { return additionalOrdersToggle; }
    orvek::gui::ImageButton* getCancelOrderButton() const { return cancelOrderButton; }
    orvek::gui::Label* getCurrentOrderLabel() const { return currentOrderLabel; }
    orvek::gui::TextBox* getNameBox() const { return nameBox; }
    orvek::gui::Label* getStatsLabel() const { return statsLabel; }
    orvek::gui::Image* getPortraitImage() const { return portraitImage; }
    const std::vector<orvek::gui::ImageButton*>& getOrderButtons() const { return orderButtons; }
    const std::vector<std::string>& getOrderNames() const { return orderNames; }
    // The order button of a name, or none.
    orvek::gui::ImageButton* getOrderButton(const std::string& name) const;
    orvek::gui::Image* getUnitTypeImage() const { return unitTypeImage; }
    orvek::gui::Image* getWeaponImage() const { return weaponImage; }
    orvek::gui::Image* getArmorImage() const { return armorImage; }
    orvek::gui::Image* getDeviceImage() const { return deviceImage; }
    tarsune::client::gui::Highlight& getHighlightMarker() const { return *highlight; }

private:
    void createStatsContainer();
    void createPortraitField();
    void createManagementContainer();
    void createLoadoutContainer();
    void createCurrentOrderContainer();
    void createOrdersContainer();
    void createAdditionalOrdersContainer();
    void rename();
    void pressOrder(std::size_t index);
    // Why the order makes no sense on the unit's own territory, as a key of
    // the language table; empty when it does.
    static std::string getObstacleHere(tarsune::world::Unit& unit, const tarsune::world::Order& order);
    bool isShowAdditionalOrders() const;

    orvek::gui::Pane* additionalOrdersPane = nullptr;
    orvek::gui::ImageButton* cancelOrderButton = nullptr;
    orvek::gui::Field* currentOrderContainer = nullptr;
    orvek::gui::Label* currentOrderLabel = nullptr;
    MapHUD& hud;
    orvek::gui::Image* armorImage = nullptr;
    orvek::gui::Image* unitTypeImage = nullptr;
    orvek::gui::Image* deviceImage = nullptr;
    orvek::gui::Field* loadoutContainer = nullptr;
    orvek::gui::Image* weaponImage = nullptr;
    orvek::gui::LayoutContainer* managementContainer = nullptr;
    orvek::gui::TextBox* nameBox = nullptr;
    std::vector<orvek::gui::ImageButton*> orderButtons;
    std::vector<std::string> orderNames;
    orvek::gui::Field* ordersContainer = nullptr;
    std::unique_ptr<tarsune::client::gui::Highlight> highlight;
    orvek::gui::Image* portraitImage = nullptr;
    orvek::gui::Field* portraitField = nullptr;
    std::unique_ptr<tarsune::client::scene::WorkshopScene> portraitScene;
    std::unique_ptr<tarsune::client::gui::SceneRunner> portraitRunner;
    orvek::gui::Delegate* portraitDelegate = nullptr;
    orvek::gui::ImageButton* additionalOrdersToggle = nullptr;
    orvek::gui::LayoutContainer* statsContainer = nullptr;
    orvek::gui::Label* statsLabel = nullptr;
};

} // namespace tarsune::client::gui::world::map
