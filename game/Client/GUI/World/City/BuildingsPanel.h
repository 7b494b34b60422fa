#pragma once

#include <string>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class List;
}

namespace tarsune::world {
class City;
}

namespace tarsune::client::gui {
class ConfirmationPanel;
}

namespace tarsune::client::gui::world::city {

class CityHUD;

// The city's buildings in the left column, the count in the title. Choosing
// a building the city may sell asks in the confirmation dialog; OK sells it
// on the client's copy of the city and tells the server.
class BuildingsPanel : public orvek::gui::Panel {
public:
    explicit BuildingsPanel(CityHUD& hud);
    ~BuildingsPanel() override;

    void setDimension(const orvek::core::Vector& dimension) override;
    void onMessage(const orvek::core::Message& message) override;
    void refresh();

    // How often refresh ran, for the city screen's own checks.
    unsigned int getRefreshCount() const { return refreshCount; }
    CityHUD& getCityHUD() const { return hud; }
    orvek::gui::List* getList() const { return list; }
    // The dialog that asks before a sale: the client GUI's unless one is set.
    tarsune::client::gui::ConfirmationPanel* getConfirmationPanel() const;
    void setConfirmationPanel(tarsune::client::gui::ConfirmationPanel* panel) { confirmation = panel; }

private:
    void createList();
    void askToSell();
    void sell();

    CityHUD& hud;
    orvek::gui::List* list = nullptr;
    tarsune::client::gui::ConfirmationPanel* confirmation = nullptr;
    // What the open dialog asks about: the building and the city it stands in.
    std::string pendingBuilding;
    tarsune::world::City* pendingCity = nullptr;
    unsigned int refreshCount = 0;
};

} // namespace tarsune::client::gui::world::city
