#pragma once

#include <string>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class DropList;
class Field;
class Image;
class LayoutContainer;
class List;
class TextField;
} // namespace orvek::gui

namespace tarsune::world {
class TieredEntity;
class World;
} // namespace tarsune::world

namespace tarsune::client::gui::world {

class WorldHUD;

// The compendium: every kind of feature, unit, building and technology of the
// game, by category, with its picture and description, and the timeline and
// the tips. The lists are built when the panel shows and when the category
// changes; the compendium does not follow the world in between.
class CompendiumPanel : public orvek::gui::Panel {
public:
    static constexpr float WIDTH = 718.0f;
    static constexpr float HEIGHT = 389.0f;
    // The number of tips the compendium lists.
    static constexpr unsigned int TIP_COUNT = 25;

    explicit CompendiumPanel(WorldHUD& hud);
    ~CompendiumPanel() override;

    // Brings the panel to the front, shows it and selects the category and,
    // when the name is not empty, its entry.
    void selectEntry(const std::string& category, const std::string& entry);

    void refresh();
    // The categories are fixed when the panel is built.
    void refreshCategories();
    // Lists the entries of the selected category and shows its help.
    void refreshEntries();
    // Shows the description of the selected entry.
    void refreshInfo();
    // The content of the selected category and entry, or null.
    const tarsune::world::TieredEntity* getSelectedEntity() const;

    void onMessage(const orvek::core::Message& message) override;

    orvek::gui::DropList* getCategoryList() const { return categoryList; }
    orvek::gui::List* getEntryList() const { return entryList; }
    orvek::gui::TextField* getInfoField() const { return infoField; }
    orvek::gui::Image* getPicture() const { return picture; }
    orvek::gui::Button* getCloseButton() const { return closeButton; }
    // The name of the texture shown, and the markup of the info field.
    const std::string& getPictureName() const { return pictureName; }
    const std::string& getInfoMarkup() const { return infoMarkup; }

private:
    template <typename Manager, typename Set>
    void refreshEntries(const Manager& manager, const Set* discovered);
    std::string selectedCategory() const;
    void setPicture(const std::string& name);
    void setInfo(const std::string& markup);
    void addEntry(const std::string& name, const std::string& caption);
    // The count of the timeline's entries; a text that is not a decimal
    // number counts as none.
    unsigned int timelineCount() const;

    orvek::gui::LayoutContainer* buttonContainer = nullptr;
    orvek::gui::DropList* categoryList = nullptr;
    orvek::gui::Image* picture = nullptr;
    orvek::gui::Field* pictureFrame = nullptr;
    orvek::gui::LayoutContainer* infoContainer = nullptr;
    orvek::gui::TextField* infoField = nullptr;
    orvek::gui::List* entryList = nullptr;
    WorldHUD& hud;
    orvek::gui::LayoutContainer* selectionContainer = nullptr;
    orvek::gui::Button* closeButton = nullptr;
    orvek::gui::LayoutContainer* pictureContainer = nullptr;
    tarsune::world::World* world = nullptr;
    std::string pictureName;
    std::string infoMarkup;
};

} // namespace tarsune::client::gui::world
