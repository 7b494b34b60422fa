#pragma once

#include <string>

#include "engine/Core/Vector.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Panel.h"
#include "engine/GUI/VisibilityGroup.h"

namespace orvek::gui {
class Button;
class Container;
class List;
}

namespace tarsune::client::gui::menu {

class MenuHUD;

// The set-up of a new single-player game: a category list on the left (the
// faction, the map's size and shape, the difficulty, the natives'
// aggression and the pace, each with its current choice), the choices of
// the selected category on the right and Start, Advanced and Cancel below.
// Start sends the choices and declares the player ready, Advanced sends
// them and opens the lobby, Cancel ends the connection. The choices are
// kept in the settings for the next game.
class NewGamePanel : public orvek::gui::Panel {
public:
    static const orvek::core::Vector CATEGORY_LIST_DIMENSION;
    static const orvek::core::Vector CATEGORY_CONTAINER_DIMENSION;
    static const std::string LARGE_IMAGE_WIDTH;
    static const std::string SMALL_IMAGE_WIDTH;

    // The list of one category's choices, filling the right side.
    class OptionsContainer : public orvek::gui::LayoutContainer {
    public:
        explicit OptionsContainer(NewGamePanel& panel);
        orvek::gui::List& getList() const { return *list; }

    protected:
        // Adds the entries named by the values, captioned from the key
        // prefix; the world size's hint also names how many factions play.
        void addNumbers(const std::string& prefix, std::initializer_list<unsigned int> values, bool factionsHint);

        NewGamePanel& panel;
        orvek::gui::List* list;
    };
    class FactionOptions : public OptionsContainer {
    public:
        explicit FactionOptions(NewGamePanel& panel);
    };
    class WorldSizeOptions : public OptionsContainer {
    public:
        explicit WorldSizeOptions(NewGamePanel& panel);
    };
    class WorldShapeOptions : public OptionsContainer {
    public:
        explicit WorldShapeOptions(NewGamePanel& panel);
    };
    class DifficultyOptions : public OptionsContainer {
    public:
        explicit DifficultyOptions(NewGamePanel& panel);
    };
    class AlienAggressionOptions : public OptionsContainer {
    public:
        explicit AlienAggressionOptions(NewGamePanel& panel);
        // Each aggression's hint tells what the pace gives.
        void showPace(unsigned int pace);
    };
    class PaceOptions : public OptionsContainer {
    public:
        explicit PaceOptions(NewGamePanel& panel);
    };

    explicit NewGamePanel(MenuHUD& hud);
    ~NewGamePanel() override;

    // Selects in every list the entry the settings name, or the list's
    // fallback.
    void setFromConfig();
    // Stores the choices in the settings and the world's parameters, queues
    // the set-up commands for the game server and writes the settings file.
    void sendToServer();
    void refreshCategoryList();
    void onMessage(const orvek::core::Message& message) override;

    MenuHUD& getHUD() const { return hud; }
    orvek::gui::List& getCategoryList() const { return *categoryList; }
    orvek::gui::Button* getStartButton() const { return startButton; }
    orvek::gui::Button* getAdvancedButton() const { return advancedButton; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    FactionOptions& getFactionOptions() const { return *factionOptions; }
    WorldSizeOptions& getWorldSizeOptions() const { return *worldSizeOptions; }
    WorldShapeOptions& getWorldShapeOptions() const { return *worldShapeOptions; }
    DifficultyOptions& getDifficultyOptions() const { return *difficultyOptions; }
    AlienAggressionOptions& getAlienAggressionOptions() const { return *alienAggressionOptions; }
    PaceOptions& getPaceOptions() const { return *paceOptions; }

private:
    std::string text(const std::string& key) const;
    // The name of the list's selected entry; empty without one.
    static std::string selected(const orvek::gui::List& list);
    unsigned int selectedNumber(const orvek::gui::List& list) const;

    AlienAggressionOptions* alienAggressionOptions;
    orvek::gui::Button* advancedButton;
    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Container* categoryContainer;
    orvek::gui::List* categoryList;
    MenuHUD& hud;
    orvek::gui::Button* cancelButton;
    DifficultyOptions* difficultyOptions;
    FactionOptions* factionOptions;
    PaceOptions* paceOptions;
    orvek::gui::Button* startButton;
    orvek::gui::VisibilityGroup visibilityGroup;
    WorldShapeOptions* worldShapeOptions;
    WorldSizeOptions* worldSizeOptions;
};

} // namespace tarsune::client::gui::menu
