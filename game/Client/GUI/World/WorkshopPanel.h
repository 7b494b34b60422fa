#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class Component;
class Container;
class Delegate;
class DropList;
class Field;
class Image;
class Label;
class LayoutContainer;
class List;
class TextBox;
} // namespace orvek::gui

namespace tarsune::world {
class Player;
class SetUnitDesigns;
class UnitDesign;
class UnitType;
class WeaponType;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorkshopScene;
}

namespace tarsune::client::gui {
class SceneRunner;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The unit workshop: the player's designs, each a unit class, a weapon, an
// armour and a device with a display name of the player's choosing, with
// their statistics and a turning preview of the unit. While the panel is
// open the player's registry of designs is its working copy; when it is
// hidden the registry goes back to the designs it was opened with, and the
// whole edited set goes to the game server as a command that the client's
// world checks first and only then applies, as every command. A design's name is its text
// form, "#" and the lowest number that keeps it unique.
class WorkshopPanel : public orvek::gui::Panel {
public:
    // The design made by New when none is selected.
    static const std::string DEFAULT_DESIGN_FILE;

    explicit WorkshopPanel(WorldHUD& hud);
    ~WorkshopPanel() override;

    WorldHUD& getHUD() const { return hud; }
    // The design of the selected row; null without a selection, without a
    // controlled player or when the row names no design.
    tarsune::world::UnitDesign* getSelectedDesign() const;

    void refresh();
    void refreshDesignsList();
    void refreshClassDropList();
    void refreshWeaponDropList();
    void refreshArmorDropList();
    void refreshDeviceDropList();
    // Renames the selected design to its text form with the lowest free
    // number and lists the designs again.
    void saveSelectedDesign();
    void refreshDesignName();
    void refreshDesignStats();
    void refreshButtons();

    void onMessage(const orvek::core::Message& message) override;

    // The preview; null over a GUI root without the client's scene video.
    tarsune::client::scene::WorkshopScene* getScene() const { return scene.get(); }
    orvek::gui::List* getDesignsList() const { return designsList; }
    orvek::gui::Button* getNewButton() const { return newButton; }
    orvek::gui::Button* getDeleteButton() const { return deleteButton; }
    orvek::gui::DropList* getClassDropList() const { return classDropList; }
    orvek::gui::DropList* getWeaponDropList() const { return weaponDropList; }
    orvek::gui::DropList* getArmorDropList() const { return armorDropList; }
    orvek::gui::DropList* getDeviceDropList() const { return deviceDropList; }
    orvek::gui::TextBox* getNameBox() const { return nameBox; }
    orvek::gui::Label* getStatsLabel() const { return statsLabel; }
    orvek::gui::Image* getPreviewImage() const { return previewImage; }
    orvek::gui::Button* getCloseButton() const { return closeButton; }

private:
    void create();
    void createButtonBar();
    orvek::gui::DropList* createPartRow(orvek::gui::LayoutContainer& column, const std::string& key,
                                        orvek::gui::Label*& label);
    void newDesign();
    void deleteDesign();
    void renameDesign();
    void sendDesigns();
    tarsune::world::Player* getPlayer() const;
    // A display name that no other design of the player shows: the design's
    // own when it is free, otherwise that name without "-", "+" and "#" and
    // without a number it ends in, followed by the lowest free number from 2
    // on, within 64 characters.
    std::string getFreeDisplayName(const tarsune::world::UnitDesign& design) const;
    // The weapons the weapon list offers for the class, in display order.
    std::vector<tarsune::world::WeaponType*> getWeaponsFor(const tarsune::world::UnitType& unitType,
                                                           const tarsune::world::Player& player) const;


    WorldHUD& hud;
    // The designs as they stood when the panel was shown; null while hidden.
    std::unique_ptr<tarsune::world::SetUnitDesigns> shownDesigns;
    std::unique_ptr<tarsune::client::scene::WorkshopScene> scene;
    std::unique_ptr<tarsune::client::gui::SceneRunner> sceneRunner;
    orvek::gui::Delegate* sceneDelegate = nullptr;
    orvek::gui::LayoutContainer* leftColumn = nullptr;
    orvek::gui::Label* designsLabel = nullptr;
    orvek::gui::List* designsList = nullptr;
    orvek::gui::Button* newButton = nullptr;
    orvek::gui::Button* deleteButton = nullptr;
    orvek::gui::Label* classLabel = nullptr;
    orvek::gui::DropList* classDropList = nullptr;
    orvek::gui::Label* weaponLabel = nullptr;
    orvek::gui::DropList* weaponDropList = nullptr;
    orvek::gui::Label* armorLabel = nullptr;
    orvek::gui::DropList* armorDropList = nullptr;
    orvek::gui::Label* deviceLabel = nullptr;
    orvek::gui::DropList* deviceDropList = nullptr;
    orvek::gui::LayoutContainer* rightColumn = nullptr;
    orvek::gui::TextBox* nameBox = nullptr;
    orvek::gui::Container* statsContainer = nullptr;
    orvek::gui::Label* statsLabel = nullptr;
    orvek::gui::Field* previewField = nullptr;
    orvek::gui::Image* previewImage = nullptr;
    orvek::gui::LayoutContainer* buttonBar = nullptr;
    orvek::gui::Button* closeButton = nullptr;
};

} // namespace tarsune::client::gui::world
