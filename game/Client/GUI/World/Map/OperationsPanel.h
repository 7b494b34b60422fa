#pragma once

#include <unordered_map>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class List;
}

namespace tarsune::world {
class Operation;
class OperationType;
} // namespace tarsune::world

namespace tarsune::client::gui::world::map {

class MapHUD;

// The player's operations waiting for an order, one row per operation type
// with the number waiting; a row selects the first of its type, which puts
// the map into target mode for its deployment. Hidden while nothing waits;
// the title shows the total.
class OperationsPanel : public orvek::gui::Panel {
public:
    explicit OperationsPanel(MapHUD& hud);
    ~OperationsPanel() override;

    void refresh();
    void addOperation(const tarsune::world::Operation& operation);
    void refreshDimension();
    // Marks the row of the operation (the first of its type), or none.
    void setSelection(const tarsune::world::Operation* operation);
    void onMessage(const orvek::core::Message& message) override;

    MapHUD& getMapHUD() const { return hud; }
    orvek::gui::List* getList() const { return list; }
    unsigned int getTotal() const { return total; }

private:
    bool isOwn(const tarsune::world::Operation* operation) const;

    MapHUD& hud;
    orvek::gui::List* list = nullptr;
    unsigned int total = 0;
    std::unordered_map<const tarsune::world::OperationType*, unsigned int> counts;
};

} // namespace tarsune::client::gui::world::map
