#pragma once

#include <string>
#include <vector>

#include "engine/GUI/AbstractListItem.h"

namespace orvek::core {
class Message;
class Messenger;
class Packet;
}

namespace orvek::gui {
class Container;
class DropList;
class ImageButton;
class Label;
class LayoutContainer;
} // namespace orvek::gui

namespace tarsune::world {
class City;
}

namespace tarsune::client::gui {

class AssignmentContainer;
class GUIFactory;

// The row of one city in the economy panel: its name, population, turns to
// the next population change and yields on two lines; its colonists in four
// job fields (farmers, miners, workers, scientists) between which the player
// drags icons, a lock button right of each field, and the city's production
// in a drop list with a purchase button on each item. Transfers and the
// production choice change the client's copy of the city at once and are
// sent to the server; locks and purchases are only sent. The row is named by
// the city's ID in decimal; the owner fills it with refresh once it is in
// its list.
class CityListItem : public orvek::gui::AbstractListItem {
public:
    CityListItem(orvek::gui::GUI& gui, tarsune::world::City& city);
    // Rows are not copied; this throws "Not implemented.".
    CityListItem(const CityListItem& other);
    ~CityListItem() override;

    void applyAutoSize() override;
    CityListItem* clone() const override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void onMessage(const orvek::core::Message& message) override;

    void refresh();
    void refreshLabel();
    void refreshPopulationFields();
    void refreshField(AssignmentContainer& field, int count, const std::string& texture);
    void refreshPopulationLockButtons();
    void refreshProductionDropList();

    tarsune::world::City& getCity() const { return city; }
    const std::vector<AssignmentContainer*>& getPopulationFields() const { return populationFields; }
    const std::vector<orvek::gui::ImageButton*>& getLockButtons() const { return lockButtons; }
    orvek::gui::DropList* getProductionDropList() const { return productionDropList; }
    orvek::gui::Label* getSummaryLabel() const { return summaryLabel; }
    unsigned int getDragSource() const { return dragSource; }

    // The factory whose rows fill the production drop list: the one that
    // made this row; the GUI's own when it is the client's otherwise.
    void setRowFactory(const GUIFactory* factory) { rowFactory = factory; }

    // The row that holds the field (a field of some city row), or null.
    static CityListItem* rowOf(const orvek::gui::Component* field);

private:
    template <typename T>
    void refresh(const std::vector<T*>& producables, const std::string& current);
    void purchase(const orvek::core::Messenger* button);
    void playSound();

    tarsune::world::City& city;
    orvek::gui::Container* imageColumn = nullptr;
    orvek::gui::Label* summaryLabel = nullptr;
    orvek::gui::LayoutContainer* controls = nullptr;
    orvek::gui::LayoutContainer* columns[2] = {nullptr, nullptr};
    std::vector<AssignmentContainer*> populationFields;
    std::vector<orvek::gui::ImageButton*> lockButtons;
    orvek::gui::DropList* productionDropList = nullptr;
    // The purchase button of each drop-list item, by item: the button's
    // sender identifies the row whose button was clicked.
    std::vector<std::pair<const orvek::core::Messenger*, orvek::gui::AbstractListItem*>> purchaseButtons;
    // The item made for the head of the queue, the only one bought at index 0.
    orvek::gui::AbstractListItem* currentItem = nullptr;
    unsigned int dragSource = 0;
    const GUIFactory* rowFactory = nullptr;
};

} // namespace tarsune::client::gui
