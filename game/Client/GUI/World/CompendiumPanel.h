#pragma once

#include <string>

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// The compendium: every kind of feature, unit, building and technology of the
// game, by category, with its picture and description.
class CompendiumPanel : public orvek::gui::Panel {
public:
    explicit CompendiumPanel(WorldHUD& hud);

    // Brings the panel to the front, shows it and selects the category and,
    // when the name is not empty, its entry.
    void selectEntry(const std::string& category, const std::string& entry);
};

} // namespace tarsune::client::gui::world
