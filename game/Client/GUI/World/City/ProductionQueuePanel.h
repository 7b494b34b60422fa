#pragma once

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class List;
}

namespace tarsune::client::gui::world::city {

class CityHUD;

// The lower panel of the city screen's right column: the city's production
// queue in order (row ID = queue index), its size in the title. Clicking a
// row removes the entry at once and tells the server; a row's purchase
// button buys it, which is only sent. Entries past what the commands' byte
// can name offer neither.
class ProductionQueuePanel : public orvek::gui::Panel {
public:
    explicit ProductionQueuePanel(CityHUD& hud);
    ~ProductionQueuePanel() override;

    void refresh();
    void refreshTitle();
    void onMessage(const orvek::core::Message& message) override;

    orvek::gui::List* getList() const { return list; }

    // Whether the removal or the purchase command can name the entry at the
    // queue index (it goes out as one byte).
    static bool isRemovable(int index);
    static bool isPurchasable(int index);

private:
    void createList();
    void remove();
    void purchase();

    orvek::gui::List* list = nullptr;
    CityHUD& hud;
};

} // namespace tarsune::client::gui::world::city
