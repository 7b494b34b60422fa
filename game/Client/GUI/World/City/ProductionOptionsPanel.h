#pragma once

#include <string>
#include <vector>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class LayoutContainer;
class List;
} // namespace orvek::gui

namespace tarsune::world {
class Producable;
}

namespace tarsune::client::gui::world::city {

class CityHUD;

// The upper panel of the city screen's right column: everything the city
// can produce in four groups (unit designs, operations, buildings, other),
// each row with its turns and a purchase button. Choosing a row appends it
// to the queue at once and tells the server; a purchase is only sent. The
// workshop button below opens the unit workshop.
class ProductionOptionsPanel : public orvek::gui::Panel {
public:
    explicit ProductionOptionsPanel(CityHUD& hud);
    ~ProductionOptionsPanel() override;

    void setDimension(const orvek::core::Vector& dimension) override;
    void refresh();
    void onMessage(const orvek::core::Message& message) override;

    orvek::gui::List* getList() const { return list; }
    orvek::gui::Button* getWorkshopButton() const { return workshopButton; }

private:
    void createList();
    void createButtonBar();
    // One group: its header and a row per producible; nothing when empty.
    template <typename T>
    void refresh(const std::vector<T*>& producables, const std::string& caption);
    void addProduction(const std::string& name);
    void purchase();
    float listHeightAllowance() const;

    orvek::gui::LayoutContainer* buttonBar = nullptr;
    CityHUD& hud;
    orvek::gui::List* list = nullptr;
    orvek::gui::Button* workshopButton = nullptr;
};

} // namespace tarsune::client::gui::world::city
